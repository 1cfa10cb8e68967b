/*
 * Turns manifest text into picture records, one line at a time. SplitFields breaks a line into
 * plain strings, the two Parse helpers check and convert single fields, and ParseImageManifest
 * fills a record from them and adds it to the result. The first bad line throws with the label and
 * line number, so a caller gets the whole manifest or nothing.
 */
#include "image_manifest.h"

#include "platform/core/errors.h"
#include "platform/core/strings.h"
#include "platform/registry/color_names.h"
#include "source_text.h"

namespace tarvel {

namespace {

// The largest picture and pattern side the image library format holds.
constexpr int kMaxSide = 32768;

// The fields of one line; quoted fields lose their quotes.
std::vector<std::string> SplitFields(const std::string& line, const std::string& where) {
  std::vector<std::string> fields;
  size_t i = 0;
  for (;;) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    // A '#' is tested here only where a field would begin; inside quotes it is ordinary text, and
    // in an unquoted field it ends the field, so a#b gives the field a and then a comment.
    if (i >= line.size() || line[i] == '#') return fields;
    std::string field;
    if (line[i] == '\'') {
      ++i;
      for (;;) {
        if (i >= line.size()) throw Exception(where + ": the quoted name has no closing quote");
        if (line[i] == '\'') {
          // Two quotes in a row stand for one and keep the field open: 'it''s' gives it's. A lone
          // quote closes the field, so '' gives an empty field that still counts.
          if (i + 1 < line.size() && line[i + 1] == '\'') {
            field += '\'';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field += line[i++];
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '#') field += line[i++];
    }
    fields.push_back(field);
  }
}

int ParseSide(const std::string& text, const char* what, const std::string& where) {
  int32_t value = 0;
  if (!TryStrToInt(text, value) || value < 0 || value > kMaxSide)
    throw Exception(where + ": " + what + " must be a whole number from 0 to 32768, not " + text);
  return value;
}

TColor ParseTransparentColor(const std::string& text, const std::string& where) {
  int32_t color = 0;
  bool ok = false;
  if (!text.empty() && text[0] == '$') {
    // The length limits mean '$' with one to six digits. Red is $0000FF, or just $FF, since the
    // low byte is red.
    ok = text.size() >= 2 && text.size() <= 7 && TryStrToInt(text, color);
  } else {
    ok = IdentToColor(text, color);
  }
  if (!ok) throw Exception(where + ": the transparent colour must be $BBGGRR or a colour name, not " + text);
  // Six hexadecimal digits cannot leave this range, so the check matters for colour names whose
  // value lies outside it.
  if (color < 0 || color > 0xFFFFFF)
    throw Exception(where + ": the transparent colour " + text + " is not an RGB colour");
  return static_cast<TColor>(color);
}

}  // namespace

std::vector<TManifestPicture> ParseImageManifest(const std::string& utf8Text, const std::string& label) {
  std::vector<TManifestPicture> pictures;
  int number = 0;
  for (const std::string& line : SplitLines(WithoutByteOrderMark(utf8Text))) {
    // Blank and comment lines are counted too, so the number matches what an editor shows.
    ++number;
    const std::string where = label + " line " + std::to_string(number);
    const std::vector<std::string> fields = SplitFields(line, where);
    if (fields.empty()) continue;
    // This count must be checked before fields 0 to 4 are read by index below.
    if (fields.size() < 5 || fields.size() > 6)
      throw Exception(where + ": expected NAME FILE.png PATTERN_W PATTERN_H TRANSPARENT [TRANSPARENT_COLOR]");
    TManifestPicture picture;
    picture.Line = number;
    picture.Name = Utf8ToSystemText(fields[0], where);
    if (picture.Name.empty()) throw Exception(where + ": the picture has no name");
    picture.File = fields[1];
    picture.PatternWidth = ParseSide(fields[2], "PATTERN_W", where);
    picture.PatternHeight = ParseSide(fields[3], "PATTERN_H", where);
    if (fields[4] != "0" && fields[4] != "1") throw Exception(where + ": TRANSPARENT must be 0 or 1, not " + fields[4]);
    picture.Transparent = fields[4] == "1";
    // Without a sixth field the colour stays clBlack. A colour that is given must be valid even
    // when TRANSPARENT is 0.
    if (fields.size() == 6) picture.TransparentColor = ParseTransparentColor(fields[5], where);
    for (const TManifestPicture& earlier : pictures) {
      if (SameText(earlier.Name, picture.Name))
        throw Exception(where + ": the picture name " + fields[0] + " was given already on line " +
                        std::to_string(earlier.Line));
    }
    pictures.push_back(std::move(picture));
  }
  return pictures;
}

}  // namespace tarvel
