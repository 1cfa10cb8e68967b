// The single-line text entry: a painted control that shows a string and, while it has the
// focus, takes raw key-down messages (translating them to characters itself), shows a
// blinking caret and scrolls its text horizontally.
#pragma once

#include <cstdint>
#include <string>

#include "controls/vgraph_control.h"

namespace tarvel {

class TPropertyTable;

class TVEdit : public TVGraphControl {
 public:
  // The streamed properties, in their order in a component image.
  static void DeclareProperties(TPropertyTable& table);
  explicit TVEdit(TComponent* owner);

  // Streamed properties. Setting Text puts caret and scroll position back to 1 and redraws;
  // Alignment (used while unfocused) redraws.
  const std::string& Text() const { return text_; }
  void SetText(const std::string& value);
  bool ReadOnly() const { return read_only_; }
  void SetReadOnly(bool value) { read_only_ = value; }
  // In characters; 0 is unlimited. It only stops insertion.
  int32_t MaxLength() const { return max_length_; }
  void SetMaxLength(int32_t value) { max_length_ = value; }
  bool Scrolling() const { return scrolling_; }
  void SetScrolling(bool value) { scrolling_ = value; }
  TColor CursorColor() const { return cursor_color_; }
  void SetCursorColor(TColor value) { cursor_color_ = value; Invalidate(); }
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);

  // Run-time state. Caret: 1-based index of the character after the caret (1 before the
  // first, length + 1 after the last). ScrollPos: 1-based index of the first character shown
  // while focused.
  int32_t Caret() const { return caret_; }
  int32_t ScrollPos() const { return scroll_pos_; }
  bool Focused() const { return focused_; }
  // Stores the state and redraws.
  void SetFocused(bool value);

  // Applies one virtual key. A key whose character comes as text input (typesAsText) types
  // nothing itself; Ctrl+V pastes the clipboard.
  void HandleKey(uint16_t key, bool typesAsText = false);
  // Types one character of the window system's text input (a Windows-1250 code) as a
  // character key would: not in ReadOnly, not beyond MaxLength; control characters are none.
  void TypeCharacter(uint8_t character);
  // The caret after the last character, the view scrolled to show it (what End does).
  void MoveCaretToEnd();
  // Types the clipboard's text, without its line breaks and the characters Windows-1250
  // lacks, up to MaxLength; one VM_CHANGE when the text changed.
  void Paste();
  // The index of the first character (from ScrollPos) that does not fit the client area
  // less two "W" widths, pulling Caret back before it; kEverythingFits when all fit.
  int32_t OverflowIndex();
  static constexpr int32_t kEverythingFits = 0xFFFFF;
  // The blink phase, toggled when more than 200 ms passed since the last toggle.
  bool CaretVisible();

  void Paint() override;
  void HandleMessage(TVMSG msg) override;
  void RenderCache() override;
  // A focused edit box is due for repainting when its caret blinks.
  int BeforeFrame(uint32_t now) override;

 private:
  // After backspace and left: steps the view back while the caret nears its left edge.
  void ScrollLeft();
  // One typed character before the caret, the view following it; false when ReadOnly or
  // MaxLength stops it.
  bool InsertTyped(char character);

  std::string text_ = "Text";
  bool read_only_ = false;
  int32_t max_length_ = 0;
  bool scrolling_ = true;
  TColor cursor_color_ = clBlack;
  TAlignment alignment_ = taLeftJustify;

  int32_t caret_ = 1;
  int32_t scroll_pos_ = 1;
  bool focused_ = false;
  uint32_t last_blink_ = 0;  // tick count of the last toggle
  bool caret_shown_ = false;
};

}  // namespace tarvel
