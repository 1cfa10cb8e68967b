/*
 * Draws a list of strings line by line into a cached surface and copies that cache to the display
 * when painted, with two scroll bars on top. Setters that change the look render the cache again,
 * so Paint itself does no text layout. The bars are used through vert_ and horz_, which start at
 * the control's own parts and move to sub-controls 0 and 1 once a layout is loaded. Messages go to
 * the base class first and are then passed on to the bars, mostly by where the cursor is.
 */
#include "controls/vcustom_textbox.h"

#include <algorithm>
#include <cstdint>

#include "controls/text_meter.h"
#include "draw/autosurf.h"
#include "draw/surfwriter.h"
#include "platform/registry/properties.h"

namespace tarvel {

void TVCustomTextBox::DeclareProperties(TPropertyTable& table) {
  using C = TVCustomTextBox;
  TPropertyBuilder<C> p(table);
  // Lines is bound by its getter alone, which hands out the list itself, so access through the
  // table does not pass through SetLines and its redraw.
  p.Strings("Lines", &C::Lines);
  p.Enum("Alignment", kAlignmentNames, &C::Alignment, &C::SetAlignment);
  p.Int("LineBreak", &C::LineBreak, &C::SetLineBreak);
  p.Enum("Scrolls", {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"}, &C::Scrolls, &C::SetScrolls);
  p.Component("VertScrollBar", &C::VertScrollBar, &C::SetVertScrollBar);
  p.Component("HorzScrollBar", &C::HorzScrollBar, &C::SetHorzScrollBar);
}

namespace {

// The top margin above line 0.
constexpr int32_t kTopMargin = 3;

}  // namespace

// vert_ and horz_ read the owning pointers in the initialiser list, so own_vert_ and own_horz_
// must stay declared before them in the class.
TVCustomTextBox::TVCustomTextBox(TComponent* owner)
    : TVGraphControl(owner),
      lines_(std::make_unique<TStringList>()),
      own_vert_(MakePart<TVScrollBar>(owner)),
      own_horz_(MakePart<TVScrollBar>(owner)),
      vert_(own_vert_.get()),
      horz_(own_horz_.get()) {
  vert_->SetVisible(false);
  horz_->SetVisible(false);
  // Kinds before sizes: a bar that already has a controller swaps its width and height
  // when its kind changes.
  vert_->SetKind(sbVertical);
  horz_->SetKind(sbHorizontal);
  vert_->SetWidth(30);
  horz_->SetHeight(30);
  // The order matters: AfterLoad looks up the vertical bar at index 0 and the horizontal one at
  // index 1.
  SubControls().Add(vert_);
  SubControls().Add(horz_);
  LayoutBars(true);
}

TVCustomTextBox::~TVCustomTextBox() = default;

void TVCustomTextBox::SetLines(const TStringList* value) {
  // Passing the control's own list copies nothing but still redraws, which brings edits made in
  // place through Lines() into the cache.
  if (value != nullptr && value != lines_.get()) lines_->Assign(value);
  RenderCache();
}

void TVCustomTextBox::SetAlignment(TAlignment value) {
  alignment_ = value;
  RenderCache();
}

void TVCustomTextBox::SetLineBreak(int32_t value) {
  line_break_ = value;
  RenderCache();
}

void TVCustomTextBox::SetScrolls(TScrollStyle value) { scrolls_ = value; }

void TVCustomTextBox::SetVertScrollBar(TVScrollBar* bar) {
  // Just the reference moves: the bar is not added to the sub-controls, and own_vert_ keeps owning
  // the bar it was built with.
  if (bar != nullptr) vert_ = bar;
}

void TVCustomTextBox::SetHorzScrollBar(TVScrollBar* bar) {
  if (bar != nullptr) horz_ = bar;
}

void TVCustomTextBox::SetFont(const TFont* value) { TVGraphControl::SetFont(value); }

int32_t TVCustomTextBox::LineHeight() const { return TTextMeter(*Font()).Height(); }

int32_t TVCustomTextBox::VisibleLines() const {
  const TRect c = ClientScreenRect();
  const int32_t pitch = LineHeight() + line_break_;
  // A pitch of 0 or less (a LineBreak that cancels the text height) fits no whole line.
  if (pitch <= 0) return 0;
  // Each line counts together with its gap. A client height of 100, a text height of 16 and a
  // LineBreak of 2 give (100 - 3) / 18 = 5.
  return (c.Bottom - c.Top - kTopMargin) / pitch;
}

TRect TVCustomTextBox::LineRect(int32_t index) const {
  const TRect p = CacheClientRect();
  const int32_t h = LineHeight();
  const int64_t top = int64_t{p.Top} + kTopMargin + int64_t{index} * (int64_t{h} + line_break_);
  const int32_t t = static_cast<int32_t>(std::clamp<int64_t>(top, INT32_MIN / 2, INT32_MAX / 2));
  return TRect{p.Left, t, p.Right, t + h};
}

void TVCustomTextBox::RenderCache() {
  TVGraphControl::RenderCache();
  TDirectDrawSurface* surface = CacheSurface();
  if (surface == nullptr) return;
  TSurfWriter& writer = SurfWriter();
  writer.Surface = surface;
  writer.Font.Assign(Font());
  if (MouseIn() && ChangeFontColor()) writer.Font.Color = AltFontColor();
  writer.Transparent = true;
  const TRect p = CacheClientRect();
  // One line more than fit whole, so a partly visible last line shows, cut at the client area.
  const int32_t last = std::min(VisibleLines(), lines_->Count() - 1);
  // An empty list makes last -1 and nothing is drawn. With 5 whole lines and 20 strings, last is
  // 5, so six lines are drawn, the sixth clipped to p.
  for (int32_t i = 0; i <= last; ++i)
    writer.DrawTextIn(writer.TextLineRect(LineRect(i)), lines_->Strings(i), AlignmentFormat(alignment_), p, false);
  surface->Canvas().Release();
  writer.Surface = nullptr;  // the cache may go before the writer's next user sets it
}

void TVCustomTextBox::Paint() {
  if (!Visible() || Window() == nullptr) return;
  TVGraphControl::Paint();
  if (Cache() != nullptr) {
    const TRect screen = GetScreenRect();
    Cache()->DrawTo(GetSurface(), screen.Left, screen.Top, true);
  }
  // Lines span the full client width and make no room for the bars, so the bars must be painted
  // after the text to lie over it.
  horz_->Paint();
  vert_->Paint();
}

void TVCustomTextBox::UpdateGraphics() {
  TVGraphControl::UpdateGraphics();
  vert_->UpdateGraphics();
  horz_->UpdateGraphics();
}

// Positions are taken from each bar's thickness, which the stretching below leaves alone. For a
// client area of (10, 10, 130, 90) and 30-pixel bars, the vertical one goes to left 100, top 10,
// height 80, and the horizontal one to left 10, top 60, width 120.
void TVCustomTextBox::LayoutBars(bool resize) {
  const TRect c = ClientRect();
  vert_->SetTop(c.Top);
  vert_->SetLeft(c.Right - vert_->Width());
  horz_->SetTop(c.Bottom - horz_->Height());
  horz_->SetLeft(c.Left);
  if (resize) {
    vert_->SetHeight(c.Bottom - c.Top);
    horz_->SetWidth(c.Right - c.Left);
  }
}

void TVCustomTextBox::SetWindow(TVWinControl* window) {
  TVGraphControl::SetWindow(window);
  vert_->SetWindow(window);
  horz_->SetWindow(window);
}

void TVCustomTextBox::SetController(TComponent* controller) {
  TVGraphControl::SetController(controller);
  vert_->SetController(controller);
  horz_->SetController(controller);
}

// Runs once the layout's parts are in the sub-control list. The references must be moved before
// the own parts are dropped, and hot_bar_ is cleared because it may point at a bar about to go.
void TVCustomTextBox::AfterLoad() {
  vert_ = SubControlAs<TVScrollBar>(*this, 0, vert_);
  horz_ = SubControlAs<TVScrollBar>(*this, 1, horz_);
  hot_bar_ = nullptr;
  DropReplacedPart(own_vert_, vert_);
  DropReplacedPart(own_horz_, horz_);
}

// Called on each mouse move over a bar, not just the first, so the bars must cope with repeated
// enter and leave messages.
void TVCustomTextBox::Hover(TVScrollBar* enter, TVScrollBar* leave) {
  if (enter == horz_) {
    enter->HandleMessage(MakeVMsg(VM_MOUSEENTER));
    leave->HandleMessage(MakeVMsg(VM_MOUSELEAVE));
  } else {
    leave->HandleMessage(MakeVMsg(VM_MOUSELEAVE));
    enter->HandleMessage(MakeVMsg(VM_MOUSEENTER));
  }
  hot_bar_ = enter;
}

void TVCustomTextBox::HandleMessage(TVMSG msg) {
  if (Host() == nullptr || Window() == nullptr) return;
  TVGraphControl::HandleMessage(msg);
  switch (msg.Code) {
    // A resize stretches the bars to the new client area; a move just shifts them, keeping their
    // lengths.
    case VM_RESIZE: LayoutBars(true); break;
    case VM_MOVE: LayoutBars(false); break;
    case VM_MOUSEENTER:
      for (TVScrollBar* bar : {vert_, horz_}) {
        if (!bar->ContainsCursor()) continue;
        bar->HandleMessage(msg);
        hot_bar_ = bar;
      }
      break;
    case VM_MOUSELEAVE:
      if (hot_bar_ != nullptr) hot_bar_->HandleMessage(msg);
      break;
    case VM_CLICK:
      if (horz_->ContainsCursor()) horz_->HandleMessage(msg);
      if (vert_->ContainsCursor()) vert_->HandleMessage(msg);
      break;
    // The wheel scrolls the horizontal bar under the cursor, otherwise the vertical one.
    case VM_MOUSEWHEEL:
      if (horz_->Visible() && horz_->ContainsCursor()) horz_->HandleMessage(msg);
      else vert_->HandleMessage(msg);
      break;
    case VM_MOUSEMOVE: {
      if (!IsUnderCursor()) break;
      const bool overVert = vert_->ContainsCursor();
      const bool overHorz = horz_->ContainsCursor();
      // The vertical bar's enter comes after the horizontal bar's leave; the horizontal
      // bar's enter before the vertical bar's leave.
      if (overVert) Hover(vert_, horz_);
      // If both bars contain the cursor, the horizontal one is handled second and ends up as
      // hot_bar_, the same outcome as in VM_MOUSEENTER.
      if (overHorz) Hover(horz_, vert_);
      if (!overVert && !overHorz) {
        horz_->HandleMessage(MakeVMsg(VM_MOUSELEAVE));
        vert_->HandleMessage(MakeVMsg(VM_MOUSELEAVE));
        hot_bar_ = nullptr;
      }
      break;
    }
    default: break;
  }
}

}  // namespace tarvel
