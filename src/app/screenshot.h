// Screenshots: what the player sees, at the game's resolution, as PNG files named by date
// and time in a folder of their own; an existing file is never replaced.
#pragma once

#include <ctime>
#include <string>

namespace tarvel {

class TDirectDrawSurface;

// "tarvel3-YYYYMMDD-HHMMSS.png", with "-N" before the extension for the N-th file of the
// same second (N >= 2).
std::string ScreenshotName(const std::tm& local, int n);

// Writes picture to a new file of folder (made when missing) named for the time now; the
// file's host path. Raises the PNG writer's errors, or EFCreateError "Cannot create file %s"
// when the folder cannot be made.
std::string SaveScreenshot(const TDirectDrawSurface& picture, const std::string& folder, std::time_t now);

}  // namespace tarvel
