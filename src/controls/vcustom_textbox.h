// Several lines of text in a painted control: a list of strings drawn from the top, one per
// line, with a chosen gap and alignment. It owns a vertical and a horizontal scroll bar along
// its right and bottom edges, hidden unless the layout shows them; they do not move the text.
#pragma once

#include <cstdint>
#include <memory>

#include "controls/composite_parts.h"
#include "controls/toolkit_types.h"
#include "controls/vgraph_control.h"
#include "controls/vscrollbar.h"
#include "platform/core/classes.h"

namespace tarvel {

class TPropertyTable;

class TVCustomTextBox : public TVGraphControl {
 public:
  // The streamed properties, in their order in a component image.
  static void DeclareProperties(TPropertyTable& table);
  explicit TVCustomTextBox(TComponent* owner);
  ~TVCustomTextBox() override;

  // Streamed properties. Lines, Alignment and LineBreak redraw the text.
  TStringList* Lines() const { return lines_.get(); }
  // Copies the given list; nullptr leaves the lines as they are.
  void SetLines(const TStringList* value);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);
  // Extra pixels between two lines.
  int32_t LineBreak() const { return line_break_; }
  void SetLineBreak(int32_t value);
  TScrollStyle Scrolls() const { return scrolls_; }
  // Stored only.
  virtual void SetScrolls(TScrollStyle value);
  // The bars: sub-controls 0 and 1. The setters point the reference at another bar (not
  // owned); nullptr is ignored.
  TVScrollBar* VertScrollBar() const { return vert_; }
  void SetVertScrollBar(TVScrollBar* bar);
  TVScrollBar* HorzScrollBar() const { return horz_; }
  void SetHorzScrollBar(TVScrollBar* bar);

  // The bar last found under the cursor, or nullptr (not owned).
  TVScrollBar* HotBar() const { return hot_bar_; }

  // The vertical bar along the client area's right edge, the horizontal one along its
  // bottom; stretched to the client area's height and width when resize is set.
  virtual void LayoutBars(bool resize);
  // The height of "W" in Font.
  int32_t LineHeight() const;
  // The lines that fit the client area whole, below a 3-pixel top margin. A line height
  // plus LineBreak of 0 or less fits no whole line.
  int32_t VisibleLines() const;
  // Line index's rectangle in the control's own coordinates.
  TRect LineRect(int32_t index) const;

  void SetWindow(TVWinControl* window) override;
  void SetController(TComponent* controller) override;
  void Paint() override;
  void UpdateGraphics() override;
  void HandleMessage(TVMSG msg) override;
  void AfterLoad() override;
  void SetFont(const TFont* value) override;
  // Lines 0 to VisibleLines (one more than fit whole, cut at the client area).
  void RenderCache() override;

 private:
  void Hover(TVScrollBar* enter, TVScrollBar* leave);

  std::unique_ptr<TStringList> lines_;  // owned
  TAlignment alignment_ = taLeftJustify;
  int32_t line_break_ = 2;
  TScrollStyle scrolls_ = ssNone;
  TOwnedPart<TVScrollBar> own_vert_;  // owned until a loaded part replaces it
  TOwnedPart<TVScrollBar> own_horz_;  // likewise
  TVScrollBar* vert_;                 // not owned
  TVScrollBar* horz_;                 // not owned
  TVScrollBar* hot_bar_ = nullptr;    // not owned: one of the bars
};

}  // namespace tarvel
