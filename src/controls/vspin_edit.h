// The number entry: a spin at the right and an edit box at the left that together hold an
// integer. The buttons and the arrow keys step it by Increment, typing edits it, Return
// commits it, and every assignment of the value is reported with VM_CHANGE. The value lives
// only in the edit box's text.
#pragma once

#include <cstdint>

#include "controls/composite_parts.h"
#include "controls/vcontainer.h"
#include "controls/vedit.h"
#include "controls/vspin.h"

namespace tarvel {

class TPropertyTable;

class TVSpinEdit : public TVContainer {
 public:
  // The streamed properties, in their order in a component image.
  static void DeclareProperties(TPropertyTable& table);
  explicit TVSpinEdit(TComponent* owner);
  ~TVSpinEdit() override;

  // The parts: sub-controls 0 and 1. The setters point the reference at another part (not
  // owned); nullptr is ignored.
  TVSpin* Spin() const { return spin_; }
  void SetSpin(TVSpin* spin);
  TVEdit* Edit() const { return edit_; }
  void SetEdit(TVEdit* edit);

  // The edit box's text as an integer, MinValue when it is none (not clamped).
  int32_t Value() const;
  // The clamped value into the edit box's text, then VM_CHANGE, even when nothing changed.
  void SetValue(int32_t value);
  int32_t Increment() const { return increment_; }
  void SetIncrement(int32_t value) { increment_ = value; }
  // No bounds at all while MinValue equals MaxValue.
  int32_t MinValue() const { return min_value_; }
  void SetMinValue(int32_t value) { min_value_ = value; }
  int32_t MaxValue() const { return max_value_; }
  void SetMaxValue(int32_t value) { max_value_ = value; }
  // Lays the parts out again and updates them.
  int32_t SpinWidth() const { return spin_width_; }
  void SetSpinWidth(int32_t value);
  // Blocks stepping; also the edit box's ReadOnly.
  bool ReadOnly() const { return read_only_; }
  void SetReadOnly(bool value);
  // A click on the edit part shows the caret there.
  bool CanEdit() const { return can_edit_; }
  void SetCanEdit(bool value) { can_edit_ = value; }

  int32_t ClampValue(int32_t value) const;
  // The keys the edit box is given: backspace, End, Home, left, right, Delete, the digits of
  // both blocks, the numeric pad's plus and minus, and the decimal separator.
  static bool KeyAllowed(uint16_t key);

  // Step the value by Increment unless ReadOnly; the sender is ignored.
  virtual void SpinUp(TObject* sender);
  virtual void SpinDown(TObject* sender);

  void SetWindow(TVWinControl* window) override;
  void SetController(TComponent* controller) override;
  void Paint() override;
  void UpdateGraphics() override;
  void HandleMessage(TVMSG msg) override;
  void AfterLoad() override;
  // The edit box at the left and the spin flush right, SpinWidth wide; sized to the spin
  // edit's height (and the edit box to the rest of the width) when resize is set.
  void Layout(bool resize) override;

 private:
  void HookSpin();

  TOwnedPart<TVSpin> own_spin_;  // owned until a loaded part replaces it
  TOwnedPart<TVEdit> own_edit_;  // owned until a loaded part replaces it
  TVSpin* spin_;                 // not owned
  TVEdit* edit_;                 // not owned
  int32_t increment_ = 1;
  int32_t min_value_ = 0;
  int32_t max_value_ = 0;
  int32_t spin_width_ = 20;
  bool read_only_ = false;
  bool can_edit_ = false;
};

}  // namespace tarvel
