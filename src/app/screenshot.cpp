#include "app/screenshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/core/errors.h"
#include "platform/core/file_replace.h"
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

std::string SaveScreenshot(const TDirectDrawSurface& picture, const std::string& folder, std::time_t now,
                           TFileWriter& writer) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const bool made = !fs::exists(folder, ec);
  if (!fs::create_directories(folder, ec) && !fs::is_directory(folder)) {
    throw EFCreateError(folder + ": " + (ec ? ec.message() : std::strerror(ENOTDIR)));
  }
  // A folder made for a shot that could not be saved goes again: nothing is left behind.
  auto fail = [&](const std::string& file, int error) {
    if (made) ::rmdir(folder.c_str());
    throw EFCreateError(file + ": " + std::strerror(error));
  };
  const std::string bytes = EncodePNG(picture);
  std::tm local{};
  localtime_r(&now, &local);
  for (int n = 1; n < 10000; ++n) {
    const std::string path = folder + "/" + ScreenshotName(local, n);
    // The name is claimed before the picture is written, so two shots never share a file.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      fail(path, errno);
    }
    ::close(fd);
    if (const int error = ReplaceFileContents(path, bytes, writer); error != 0) {
      ::unlink(path.c_str());
      fail(path, error);
    }
    return path;
  }
  fail(folder, EEXIST);
  return std::string();
}

}  // namespace tarvel
