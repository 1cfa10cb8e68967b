#include "video/video_path.h"

#include "platform/core/path.h"
#include "platform/core/strings.h"

namespace tarvel {

std::string VideoHostPath(const std::string& fileName) {
  // Host file names are UTF-8; the system's names are Windows-1250. No length limit: the
  // name is handed on as a whole.
  return ResolvePath(Win1250ToUtf8(fileName));
}

}  // namespace tarvel
