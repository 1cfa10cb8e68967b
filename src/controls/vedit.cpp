#include "controls/vedit.h"

#include "controls/control_host.h"
#include "controls/input_state.h"
#include "controls/text_meter.h"
#include "draw/autosurf.h"
#include "draw/surfwriter.h"
#include "platform/core/strings.h"
#include "platform/registry/properties.h"
#include "platform/system/winapi.h"

namespace tarvel {

void TVEdit::DeclareProperties(TPropertyTable& table) {
  using C = TVEdit;
  TPropertyBuilder<C> p(table);
  p.Str("Text", &C::Text, &C::SetText);
  p.Bool("ReadOnly", &C::ReadOnly, &C::SetReadOnly);
  p.Int("MaxLength", &C::MaxLength, &C::SetMaxLength);
  p.Bool("Scrolling", &C::Scrolling, &C::SetScrolling);
  p.Color("CursorColor", &C::CursorColor, &C::SetCursorColor);
  p.Enum("Alignment", kAlignmentNames, &C::Alignment, &C::SetAlignment);
}

namespace {

// The string operations of the caret arithmetic, with 1-based indexes, forgiving any index
// or count outside the text the way the system's string routines are.
std::string Copy(const std::string& s, int64_t index, int64_t count) {
  // An index below 1 becomes 1 without shortening the count. Copy("abcdef", 3, 2) gives "cd", and
  // a count of 10 there is cut to 4 and gives "cdef".
  if (index < 1) index = 1;
  const int64_t length = static_cast<int64_t>(s.size());
  if (index > length || count <= 0) return {};
  if (count > length - index + 1) count = length - index + 1;
  return s.substr(static_cast<size_t>(index - 1), static_cast<size_t>(count));
}

void Delete(std::string& s, int64_t index, int64_t count) {
  const int64_t length = static_cast<int64_t>(s.size());
  // Unlike Copy, an index below 1 deletes nothing. Backspace relies on this: with the caret at 1
  // it passes index 0.
  if (index < 1 || index > length || count <= 0) return;
  if (count > length - index + 1) count = length - index + 1;
  s.erase(static_cast<size_t>(index - 1), static_cast<size_t>(count));
}

void Insert(char c, std::string& s, int64_t index) {
  const int64_t length = static_cast<int64_t>(s.size());
  if (index < 1) index = 1;
  // One past the end is a valid place and appends, as when the caret stands after the last
  // character.
  if (index > length + 1) index = length + 1;
  s.insert(static_cast<size_t>(index - 1), 1, c);
}

constexpr uint32_t kBlinkMs = 200;

// Line breaks, tabs and the other control codes have no place in a one-line text.
bool IsControlCharacter(uint8_t c) { return c < 0x20 || c == 0x7F; }

}  // namespace

TVEdit::TVEdit(TComponent* owner) : TVGraphControl(owner) {
  SetBevelOuter(bvNone);
  SetBevelInner(bvLowered);
  StoreBounds(Left(), Top(), 100, 30);
  SetBorderWidth(2);
  SetColor(clWindow);
  Font()->Color = clBlack;
}

void TVEdit::SetText(const std::string& value) {
  text_ = value;
  // Both indexes return to the start before rendering, since the new text may be shorter than the
  // old positions. MaxLength is not applied here and no VM_CHANGE is sent.
  caret_ = 1;
  scroll_pos_ = 1;
  RenderCache();
}

void TVEdit::SetAlignment(TAlignment value) {
  alignment_ = value;
  RenderCache();
}

void TVEdit::SetFocused(bool value) {
  focused_ = value;
  RenderCache();
}

void TVEdit::ScrollLeft() {
  // Call it after the caret has moved. With the view starting at 5 and the caret now at 6, the
  // view steps back to 4, which keeps a character or more visible left of the caret.
  if (caret_ <= scroll_pos_ + 1 && scrolling_ && scroll_pos_ > 1) --scroll_pos_;
}

bool TVEdit::InsertTyped(char character) {
  const int32_t length = static_cast<int32_t>(text_.size());
  if (read_only_ || (max_length_ != 0 && length >= max_length_)) return false;
  Insert(character, text_, caret_);
  ++caret_;
  // Measured after the insertion so that the new character counts. If the first overflowing index
  // v is 12, a caret at 11 or beyond moves the view on by two. When the text fits, v is
  // kEverythingFits and the test fails.
  if (scrolling_) {
    const int32_t caret = caret_;
    const int32_t v = OverflowIndex();
    if (caret_ >= v - 1) scroll_pos_ += 2;
    caret_ = caret;  // the pull-back of OverflowIndex does not apply to typing
  }
  return true;
}

void TVEdit::TypeCharacter(uint8_t character) {
  if (IsControlCharacter(character) || !InsertTyped(static_cast<char>(character))) return;
  SendMessage(VM_CHANGE);
}

void TVEdit::Paste() {
  if (read_only_) return;
  const std::string before = text_;
  for (char c : Utf8ToWin1250Dropping(GetClipboardText())) {
    if (IsControlCharacter(static_cast<uint8_t>(c))) continue;
    // Read-only was ruled out above, so a refusal here means MaxLength is reached and the
    // remaining characters would be refused too.
    if (!InsertTyped(c)) break;
  }
  if (text_ != before) SendMessage(VM_CHANGE);
}

void TVEdit::HandleKey(uint16_t key, bool typesAsText) {
  const std::string before = text_;
  uint8_t state[256] = {};
  GetKeyboardState(state);
  uint16_t chars = 0;
  const bool translated = ToAscii(key, MapVirtualKey(key, MAPVK_VK_TO_VSC), state, &chars, 0) == 1;
  const int32_t length = static_cast<int32_t>(text_.size());

  if (key == VK_BACK) {
    if (!read_only_) {
      Delete(text_, int64_t{caret_} - 1, 1);
      if (caret_ > 1) --caret_;
      ScrollLeft();
    }
  } else if (key == 'V' && KeyIsDown(VK_CONTROL) && !KeyIsDown(VK_MENU)) {
    Paste();
    return;  // Paste reports its own change
  } else if (key == VK_SPACE || (key >= 48 && key <= 255)) {
    // Keys that type no character (function keys, say) are ignored; so are the keys whose
    // character the text input delivers.
    if (translated && !typesAsText) InsertTyped(static_cast<char>(chars & 0xFF));
  } else if (key == VK_END) {
    MoveCaretToEnd();
  } else if (key == VK_HOME) {
    caret_ = 1;
    scroll_pos_ = 1;
  } else if (key == VK_LEFT) {
    if (caret_ > 1) --caret_;
    ScrollLeft();
  } else if (key == VK_RIGHT) {
    if (caret_ < length + 1) ++caret_;
    if (scrolling_) {
      const int32_t v = OverflowIndex();  // its pull-back of the caret stays
      if (caret_ >= v - 1) ++scroll_pos_;
    }
  } else if (key == VK_DELETE) {
    if (!read_only_) Delete(text_, caret_, 1);
  }
  // Every other key does nothing.

  if (text_ != before) SendMessage(VM_CHANGE);
}

void TVEdit::MoveCaretToEnd() {
  const int32_t length = static_cast<int32_t>(text_.size());
  const int32_t v = OverflowIndex();
  if (length > v - 1) scroll_pos_ += length - v + 1;
  caret_ = length + 1;
}

// Adds up character widths from the scroll position until they reach the available width. It also
// changes caret_, so a caller that needs the old position must save it first. With a client width
// of 100 and a "W" of 10, 80 pixels are available; in a long text of 8-pixel characters the tenth
// reaches 80, giving 10 from scroll position 1 and 14 from 5.
int32_t TVEdit::OverflowIndex() {
  TTextMeter meter(*Font());
  const TRect client = ClientScreenRect();
  const int64_t available = int64_t{client.Right} - client.Left - 2 * int64_t{meter.Width("W")};
  const int64_t length = static_cast<int64_t>(text_.size());
  const std::string shown = Copy(text_, scroll_pos_, length - scroll_pos_);
  int64_t sum = 0;
  for (size_t p = 1; p <= shown.size(); ++p) {
    sum += meter.Width(std::string(1, shown[p - 1]));
    if (sum >= available) {
      const int32_t result = scroll_pos_ + static_cast<int32_t>(p) - 1;
      if (caret_ >= result) caret_ = result - 1;
      return result;
    }
  }
  return kEverythingFits;
}

// Asking also advances the blink, by one toggle at most per call however long the pause was.
bool TVEdit::CaretVisible() {
  const uint32_t now = GetTickCount();
  // The difference of the two 32-bit counts stays right when the tick count wraps.
  if (now - last_blink_ > kBlinkMs) {
    last_blink_ = now;
    caret_shown_ = !caret_shown_;
  }
  return caret_shown_;
}

int TVEdit::BeforeFrame(uint32_t now) {
  if (!focused_) return -1;
  // now must come from the same tick clock as last_blink_.
  const uint32_t elapsed = now - last_blink_;
  // This must be the same strict comparison as in CaretVisible. last_blink_ is left alone here, so
  // the change stays due until a rendering toggles the caret.
  if (elapsed > kBlinkMs) {
    Invalidate();
    return 0;
  }
  // The extra 1 accounts for the strict comparison: 50 ms after a toggle the result is 151, when
  // the elapsed time will be 201.
  return static_cast<int>(kBlinkMs + 1 - elapsed);
}

void TVEdit::Paint() {
  if (!Visible() || Window() == nullptr) return;
  TVGraphControl::Paint();
  // Every frame while focused, so the caret blinks and typed text shows at once.
  if (focused_) RenderCache();
  if (Cache() != nullptr) {
    const TRect screen = GetScreenRect();
    Cache()->DrawTo(GetSurface(), screen.Left, screen.Top, true);
  }
}

void TVEdit::RenderCache() {
  TVGraphControl::RenderCache();
  TDirectDrawSurface* surface = CacheSurface();
  if (surface == nullptr) return;
  TSurfWriter& writer = SurfWriter();
  writer.Surface = surface;
  writer.Font.Assign(Font());
  if (MouseIn() && ChangeFontColor()) writer.Font.Color = AltFontColor();
  writer.Transparent = true;
  const TRect p = CacheClientRect();
  const TRect t = writer.TextLineRect(p);
  // Unfocused, the whole text is drawn with its alignment and the scroll position is ignored.
  // Focused, it is drawn left-aligned from scroll_pos_, which lets the caret be placed by
  // measuring from the left edge.
  if (!focused_) {
    writer.DrawTextIn(t, text_, AlignmentFormat(alignment_) | DT_NOPREFIX, p, false);
  } else if (!text_.empty()) {
    // The text is shown as it is: an '&' marks no letter here.
    writer.DrawTextIn(t, Copy(text_, scroll_pos_, static_cast<int64_t>(text_.size())), DT_LEFT | DT_NOPREFIX, p,
                      false);
  }
  if (focused_ && CaretVisible()) {
    writer.Font.Color = cursor_color_;
    writer.Font.Style = fsBold;
    // With the view at 5 and the caret at 8, characters 5 to 7 are measured. A caret at the scroll
    // position measures an empty string and lands on the left edge.
    const int32_t x = t.Left + writer.TextWidth(Copy(text_, scroll_pos_, int64_t{caret_} - scroll_pos_));
    const int32_t b = writer.TextWidth("|");
    writer.DrawTextIn(TRect{x - b / 2, t.Top, x + b / 2, t.Bottom}, "|", DT_CENTER, std::nullopt, false);
  }
  surface->Canvas().Release();
  writer.Surface = nullptr;  // the cache may go before the writer's next user sets it
}

void TVEdit::HandleMessage(TVMSG msg) {
  if (Host() == nullptr || Window() == nullptr) return;
  TVGraphControl::HandleMessage(msg);
  switch (msg.Code) {
    case VM_KEYDOWN: HandleKey(msg.Key, KeyTypesAsText(msg)); break;
    // A character typed with Alt is a control's accelerator, not text.
    case VM_CHAR:
      if ((msg.Shift & ssAlt) == 0) TypeCharacter(static_cast<uint8_t>(msg.Key));
      break;
    case VM_SETFOCUS:
      RenderCache();
      // Tabbing into a field goes on from what it holds, as typing after the text does.
      if (Host()->FocusMovesByKeyboard()) MoveCaretToEnd();
      SetFocused(true);
      break;
    case VM_KILLFOCUS:
      RenderCache();
      SetFocused(false);
      break;
    default: break;
  }
}

}  // namespace tarvel
