// The host path of a video file named by the system (Windows-1250, backslashes, relative
// names taken from the program's folder), of any length.
#pragma once

#include <string>

namespace tarvel {

std::string VideoHostPath(const std::string& fileName);

}  // namespace tarvel
