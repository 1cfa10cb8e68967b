/*
 * Saves a picture by claiming a free file name first, then writing the PNG to that path and
 * removing the file if the write fails.
 */
#include "app/screenshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/core/errors.h"
#include "platform/core/game_folders.h"
#include "platform/core/strings.h"
#include "platform/gfx/png.h"

namespace tarvel {

std::string ScreenshotName(const std::tm& local, int n) {
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string name = std::string("tarvel3-") + stamp;
  // The first shot of a second carries no number; the next one gets "-2".
  if (n >= 2) name += "-" + std::to_string(n);
  return name + ".png";
}

std::string SaveScreenshot(const TDirectDrawSurface& picture, const std::string& folder, std::time_t now) {
  if (!MakeFolders(folder)) throw EFCreateError(Format("Cannot create file %s", folder.c_str()));
  std::tm local{};
  localtime_r(&now, &local);
  for (int n = 1; n < 10000; ++n) {
    const std::string path = folder + "/" + ScreenshotName(local, n);
    // The name is claimed before the picture is written, so two shots never share a file.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) {
      // Only a taken name is worth another try; other errors, such as a missing permission, end
      // the search.
      if (errno == EEXIST) continue;
      throw EFCreateError(Format("Cannot create file %s", path.c_str()));
    }
    ::close(fd);
    try {
      SavePNG(picture, path);
    } catch (...) {
      ::unlink(path.c_str());
      throw;
    }
    return path;
  }
  // Reached only when all 9999 names for this second are taken.
  throw EFCreateError(Format("Cannot create file %s", folder.c_str()));
}

}  // namespace tarvel
