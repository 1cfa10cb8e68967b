/*
 * Turns a form into the display's backdrop: the constructor makes it frameless and its own owner
 * window, and Paint checks the display first and clears the surface's clipper last.
 */
#include "controls/vdesktop.h"

#include "platform/system/display.h"

namespace tarvel {

TVDesktop::TVDesktop(TComponent* owner) : TVForm(owner) {
  SetName("Desktop");
  StoreBounds(0, 0, 800, 600);
  SetWindow(this);
  SetBackGround(bkColor);
  SetColor(clBlack);
  SetBorder(bsNone);
  SetBevelInner(bvNone);
  SetBevelOuter(bvNone);
  Tile()->SetVisible(false);
}

void TVDesktop::Paint() {
  TCustomDXDraw* display = GetDXDraw();
  if (display == nullptr || !display->CanDraw()) return;
  TVForm::Paint();
  if (display->Surface() != nullptr) display->Surface()->ClearClipper();
}

}  // namespace tarvel
