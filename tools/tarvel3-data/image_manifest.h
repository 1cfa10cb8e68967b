// The manifest of an image library source: one picture a line,
//   NAME FILE.png PATTERN_W PATTERN_H TRANSPARENT(0|1) [TRANSPARENT_COLOR]
// NAME (and FILE) may be quoted with '...' to hold spaces, '' standing for a quote; the
// colour is $BBGGRR or a colour name; '#' outside quotes starts a comment; blank lines are
// skipped. The text is UTF-8; names become Windows-1250.
#pragma once

#include <string>
#include <vector>

#include "platform/core/types.h"

namespace tarvel {

struct TManifestPicture {
  std::string Name;  // Windows-1250
  std::string File;  // host path as written, relative to the manifest's folder
  int PatternWidth = 0;
  int PatternHeight = 0;
  bool Transparent = false;
  TColor TransparentColor = clBlack;
  int Line = 0;
};

// Raises Exception "<label> line N: ..." for a malformed line and for a name given twice.
std::vector<TManifestPicture> ParseImageManifest(const std::string& utf8Text, const std::string& label);

}  // namespace tarvel
