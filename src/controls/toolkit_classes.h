// Registration of the surface toolkit's classes with the class registry, so that layouts can
// name them and readers, writers and dumps find their streamed properties.
#pragma once

namespace tarvel {

// Registers, once, the decorations (TVGraphObj, TVGradient, TVImage, TVTile, TVCheckOpt), then
// TVControl, TVGraphControl, TVPanel, TVWinControl, TVForm, TVDesktop, the bases TVContainer and
// TVCustomTextBox, then the extended controls in their order: TVButton, TVCheckBox, TVEdit,
// TVTextBox, TVSpinEdit, TVSpin, TVSurfDrawer, TVScrollBar. Every control class among them can
// be created by name. Running it again changes nothing.
void RegisterToolkitClasses();

}  // namespace tarvel
