// The check box's three check pictures, built into the program under their resource names:
// "CB_Checker" (a tick), "CB_CROSSWIN" (a diagonal cross) and "CB_CrossHair" (an upright
// cross). Each is 32 x 32 pixels, 8 bits per pixel on the grey palette, a black mark on white
// whose one connected area covers the pixel (17, 17), so that a flood fill from there
// recolours the whole mark.
#pragma once

#include <string>

namespace tarvel {

class TDIB;

// The mark's pixel inside each picture: a fill from here reaches the whole mark.
inline constexpr int kCheckMarkX = 17;
inline constexpr int kCheckMarkY = 17;
inline constexpr int kCheckPictureSize = 32;

// Fills dib with the picture of that resource name (ignoring case). Raises Exception
// "Resource %s not found" for any other name.
void LoadCheckPicture(const std::string& resourceName, TDIB& dib);

}  // namespace tarvel
