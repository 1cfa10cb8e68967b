/*
 * Maps a logical font to a sized face in two cached steps. A name and style are first resolved to
 * a font file through fontconfig, with fallbacks, and that file is then opened with FreeType at
 * the size the height asks for. Sized faces are keyed by what was resolved, so different names
 * that lead to the same file, size and style share one glyph cache. Adding a font file drops the
 * name-based caches but keeps the sized faces, so pointers already handed out stay good.
 */
#include "platform/fonts/font_library.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>

#include "platform/core/strings.h"

namespace tarvel {

namespace {

constexpr const char* kLastResortFamily = "DejaVu Sans";
constexpr const char* kLastResortFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// A font height of 0 asks for the default size.
constexpr int kDefaultPixelSize = 12;
// Sizes beyond this come only from broken data; they are cut to it.
constexpr int kMaxPixelSize = 1000;

struct FcMatchResult {
  std::string file;
  int index = 0;
  int weight = FC_WEIGHT_REGULAR;
  int slant = FC_SLANT_ROMAN;
};

// On failure the result keeps an empty file, which Openable rejects, so the caller moves on to its
// next fallback.
FcMatchResult MatchFamily(const std::string& family, bool bold, bool italic, bool fixedPitch) {
  FcMatchResult out;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return out;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // A fixed-pitch request falls back to a monospaced face rather than the default sans.
  if (fixedPitch) FcPatternAddInteger(pattern, FC_SPACING, FC_MONO);
  // fontconfig needs both substitutions before FcFontMatch: the first applies the configured
  // aliases and rules, the second fills in what is still unset.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return out;
  FcChar8* file = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
    // The string belongs to match, so it is copied before the pattern is destroyed.
    out.file = reinterpret_cast<const char*>(file);
  }
  // A property the match lacks leaves its default in place: index 0, regular, roman.
  FcPatternGetInteger(match, FC_INDEX, 0, &out.index);
  FcPatternGetInteger(match, FC_WEIGHT, 0, &out.weight);
  FcPatternGetInteger(match, FC_SLANT, 0, &out.slant);
  FcPatternDestroy(match);
  return out;
}

}  // namespace

TFontLibrary& TFontLibrary::Instance() {
  static TFontLibrary library;
  return library;
}

TFontLibrary::TFontLibrary() {
  // With ft_ null no file counts as openable, so names resolve to an empty file and FaceFor
  // returns nullptr without calling FreeType.
  if (FT_Init_FreeType(&ft_) != 0) ft_ = nullptr;
  FcInit();
}

TFontLibrary::~TFontLibrary() {
  // The maps are emptied by hand because members are destroyed only after this body, when
  // FT_Done_FreeType would already have run and FT_Done_Face would touch freed faces.
  by_font_.clear();
  faces_.clear();  // the faces go before the library they came from
  if (ft_) FT_Done_FreeType(ft_);
  FcFini();  // fontconfig's configuration and caches, so nothing stays allocated at exit
}

bool TFontLibrary::Openable(const std::string& file, int index) {
  if (!ft_ || file.empty()) return false;
  FT_Face face = nullptr;
  if (FT_New_Face(ft_, file.c_str(), index, &face) != 0) return false;
  FT_Done_Face(face);
  return true;
}

const TFontLibrary::Resolved& TFontLibrary::Resolve(const std::string& name, bool bold, bool italic,
                                                    bool fixedPitch) {
  const auto key = std::make_tuple(name, bold, italic, fixedPitch);
  auto it = resolved_.find(key);
  if (it != resolved_.end()) return it->second;

  Resolved resolved;
  // Writes resolved only once the file has proved openable, so a failed try leaves nothing behind
  // for the next.
  auto take = [&](const FcMatchResult& m) {
    if (!Openable(m.file, m.index)) return false;
    resolved.file = m.file;
    resolved.index = m.index;
    // Faces without a bold or italic design of their own get drawn ones.
    resolved.emboldenSynth = bold && m.weight < FC_WEIGHT_DEMIBOLD;
    resolved.obliqueSynth = italic && m.slant == FC_SLANT_ROMAN;
    return true;
  };
  const std::string family = name.empty() ? std::string("sans-serif") : name;
  // Three tries in order: the family asked for, DejaVu Sans through fontconfig, then its file by
  // path. The last counts as regular and roman, so bold and italic are both drawn. If all fail,
  // the empty result is cached as well.
  if (!take(MatchFamily(family, bold, italic, fixedPitch)) &&
      !take(MatchFamily(kLastResortFamily, bold, italic, false))) {
    FcMatchResult lastResort;
    lastResort.file = kLastResortFile;
    take(lastResort);
  }
  return resolved_.emplace(key, resolved).first->second;
}

std::string TFontLibrary::ResolvedFile(const std::string& name, bool bold, bool italic) {
  return Resolve(Win1250ToUtf8(name), bold, italic).file;
}

TFontFace* TFontLibrary::FaceFor(const TLogFont& font) {
  const std::string name = Win1250ToUtf8(font.lfFaceName);
  const bool bold = font.lfWeight >= 600;
  const bool italic = font.lfItalic;
  // The low two bits hold the pitch; the rest of the byte is the font family and is ignored.
  const bool fixedPitch = (font.lfPitchAndFamily & 3) == FIXED_PITCH;
  // Underline, strike-out and escapement stay out of the key because the canvas applies them while
  // drawing; fonts that differ only there share a face.
  const auto fontKey = std::make_tuple(name, font.lfHeight, bold, italic, fixedPitch);
  auto known = by_font_.find(fontKey);
  // This may be a remembered nullptr: a failed font is not tried again until AddFontFile clears
  // the map.
  if (known != by_font_.end()) return known->second;

  TFontFace* result = nullptr;
  const Resolved& resolved = Resolve(name, bold, italic, fixedPitch);
  FT_Face face = nullptr;
  if (!resolved.file.empty() && FT_New_Face(ft_, resolved.file.c_str(), resolved.index, &face) == 0) {
    int pixelSize = kDefaultPixelSize;
    int cellHeight = 0;
    // A negative height is the em size itself (-16 is 16 pixels); a positive one is the whole
    // cell, from which the em is worked out. INT32_MIN has no positive counterpart, so it is not
    // negated.
    if (font.lfHeight < 0) {
      pixelSize = font.lfHeight == INT32_MIN ? kMaxPixelSize : -font.lfHeight;
    } else if (font.lfHeight > 0) {
      cellHeight = std::min(font.lfHeight, kMaxPixelSize);
      pixelSize = TFontFace::PixelSizeForCell(face, cellHeight);
    }
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    // The cell height is part of the key because two cells can round to the same pixel size and
    // still need different metrics.
    const auto faceKey = std::make_tuple(resolved.file, resolved.index, pixelSize, cellHeight,
                                         resolved.emboldenSynth, resolved.obliqueSynth);
    auto it = faces_.find(faceKey);
    if (it == faces_.end()) {
      auto sized =
          std::make_unique<TFontFace>(face, pixelSize, cellHeight, resolved.emboldenSynth, resolved.obliqueSynth);
      it = faces_.emplace(faceKey, std::move(sized)).first;
    } else {
      // The face was opened before the lookup, as PixelSizeForCell needs it. A new TFontFace takes
      // it over; here nobody does, so it is closed.
      FT_Done_Face(face);
    }
    result = it->second.get();
  }
  by_font_.emplace(fontKey, result);
  return result;
}

int TFontLibrary::AddFontFile(const std::string& path) {
  if (!ft_ || path.empty()) return 0;
  FT_Face face = nullptr;
  // Index -1 makes FreeType check the format and report num_faces without loading a particular
  // face.
  if (FT_New_Face(ft_, path.c_str(), -1, &face) != 0) return 0;
  const int count = static_cast<int>(face->num_faces);
  FT_Done_Face(face);
  if (count <= 0) return 0;
  if (!FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(path.c_str()))) return 0;
  // Names may now resolve to the new faces.
  resolved_.clear();
  by_font_.clear();
  return count;
}

}  // namespace tarvel
