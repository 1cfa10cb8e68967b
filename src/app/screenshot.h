// Screenshots: what the player sees, at the game's resolution, as PNG files named by date
// and time in a folder of their own; an existing file is never replaced.
#pragma once

#include <ctime>
#include <string>

#include "platform/core/file_replace.h"

namespace tarvel {

class TDirectDrawSurface;

// "tarvel3-YYYYMMDD-HHMMSS.png", with "-N" before the extension for the N-th file of the
// same second (N >= 2).
std::string ScreenshotName(const std::tm& local, int n);

// Writes picture to a new file of folder (made when missing) named for the time now, in one
// replace of the name it claimed (writer's system calls); the file's host path. When it
// cannot, raises EFCreateError "FILE: CAUSE" (the file or folder that failed and the
// system's reason) and leaves no file, nor the folder when it made it.
std::string SaveScreenshot(const TDirectDrawSurface& picture, const std::string& folder, std::time_t now,
                           TFileWriter& writer = HostFileWriter());

}  // namespace tarvel
