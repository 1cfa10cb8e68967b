// A container of four parts: an up (left) button, a down (right) button, the bar between
// them and a slider on the bar. The buttons move Position by SmallChange between Min and
// Max and the slider follows; nothing else reacts and no change is reported.
#pragma once

#include <cstdint>

#include "controls/composite_parts.h"
#include "controls/toolkit_types.h"
#include "controls/vbutton.h"
#include "controls/vcontainer.h"
#include "controls/vgraph_control.h"

namespace tarvel {

class TPropertyTable;

class TVScrollBar : public TVContainer {
 public:
  // The streamed properties, in their order in a component image.
  static void DeclareProperties(TPropertyTable& table);
  explicit TVScrollBar(TComponent* owner);
  ~TVScrollBar() override;

  // The parts: sub-controls 0 to 3. The setters point the reference at another control (not
  // owned); nullptr is ignored.
  TVButton* UpButton() const { return up_; }
  void SetUpButton(TVButton* button);
  TVButton* DownButton() const { return down_; }
  void SetDownButton(TVButton* button);
  TVGraphControl* Bar() const { return bar_; }
  void SetBar(TVGraphControl* bar);
  TVGraphControl* Slider() const { return slider_; }
  void SetSlider(TVGraphControl* slider);

  // Streamed properties.
  TScrollBarKind Kind() const { return kind_; }
  int32_t Position() const { return position_; }
  int32_t Min() const { return min_; }
  int32_t Max() const { return max_; }
  int32_t PageSize() const { return page_size_; }
  int32_t SmallChange() const { return small_change_; }
  void SetSmallChange(int32_t value) { small_change_ = value; }
  int32_t LargeChange() const { return large_change_; }
  void SetLargeChange(int32_t value) { large_change_ = value; }

  // Stores the position (not clamped) and moves the slider along the bar to it.
  virtual void SetPosition(int32_t value);
  // Stores and lays the parts out again; the slider keeps its size.
  virtual void SetPageSize(int32_t value);
  // At least Min and at least 1.
  virtual void SetMax(int32_t value);
  // At most Max.
  virtual void SetMin(int32_t value);
  // With a controller, a change of direction first swaps width and height; then the parts
  // are sized and placed anew.
  virtual void SetKind(TScrollBarKind value);
  // Position + delta limited to Max, then to Min.
  virtual int32_t StepPosition(int32_t delta) const;

  void SetWindow(TVWinControl* window) override;
  void SetController(TComponent* controller) override;
  void Paint() override;
  void UpdateGraphics() override;
  void HandleMessage(TVMSG msg) override;
  void AfterLoad() override;
  void Layout(bool resize) override;

 private:
  // The four parts in the order hover is tested in.
  TVControl* Part(int index) const;
  // Enter for the part under the cursor, leave for the others.
  void TrackHover();
  // The up button's step: -SmallChange, kept within range.
  int32_t BackStep() const;

  TOwnedPart<TVButton> own_up_;             // owned until a loaded part replaces it
  TOwnedPart<TVButton> own_down_;           // likewise
  TOwnedPart<TVGraphControl> own_bar_;      // likewise
  TOwnedPart<TVGraphControl> own_slider_;   // likewise
  TVButton* up_;                            // not owned
  TVButton* down_;                          // not owned
  TVGraphControl* bar_;                     // not owned
  TVGraphControl* slider_;                  // not owned
  TScrollBarKind kind_ = sbVertical;
  int32_t position_ = 0;
  int32_t min_ = 0;
  int32_t max_ = 20;
  int32_t page_size_ = 1;
  int32_t small_change_ = 1;
  int32_t large_change_ = 10;
};

}  // namespace tarvel
