// The process's fonts: FreeType, the faces found by name through fontconfig, and the sized
// faces with their glyph caches. Fonts are a process-wide resource (a font file added once is
// found by every canvas), so there is one library, made on first use.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "platform/fonts/font.h"
#include "platform/fonts/font_face.h"

namespace tarvel {

class TFontLibrary {
 public:
  static TFontLibrary& Instance();
  ~TFontLibrary();
  TFontLibrary(const TFontLibrary&) = delete;
  TFontLibrary& operator=(const TFontLibrary&) = delete;

  // The sized face for a logical font: the face of that name, weight and slant, or the
  // nearest one fontconfig offers, or DejaVu Sans. nullptr only when no font file at all can
  // be opened.
  TFontFace* FaceFor(const TLogFont& font);

  // Adds a font file to the faces found by name; returns its number of faces (0 when the
  // file is not a font FreeType can open).
  int AddFontFile(const std::string& path);

  // The file and face index that a name resolves to (for tests and diagnostics); empty
  // when nothing can be opened.
  std::string ResolvedFile(const std::string& name, bool bold, bool italic);

 private:
  TFontLibrary();

  struct Resolved {
    std::string file;  // empty: nothing found
    int index = 0;
    bool emboldenSynth = false;
    bool obliqueSynth = false;
  };
  const Resolved& Resolve(const std::string& name, bool bold, bool italic, bool fixedPitch = false);
  bool Openable(const std::string& file, int index);

  FT_Library ft_ = nullptr;
  // name (UTF-8, as given), bold, italic, fixed pitch
  std::map<std::tuple<std::string, bool, bool, bool>, Resolved> resolved_;
  // file, index, pixel size, cell height (0: the face's own), embolden, oblique
  std::map<std::tuple<std::string, int, int, int, bool, bool>, std::unique_ptr<TFontFace>> faces_;
  // name, height, bold, italic, fixed pitch -> sized face (not owned: faces_ owns it)
  std::map<std::tuple<std::string, int, bool, bool, bool>, TFontFace*> by_font_;
};

}  // namespace tarvel
