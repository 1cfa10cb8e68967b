// The saved game's file format, version 1 (docs/formats.md): a line naming the format and its
// version, a line of JSON that sums the game up (when, day, players; the body's length and
// checksum), then the body, one JSON document holding the whole game. The summary line lets
// the slot windows caption a file by reading a few bytes of it; the length and checksum let
// the reader tell a cut or changed file from a good one before it looks inside.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/game_state.h"

namespace tarvel::saves {

inline constexpr const char* kSaveMagic = "TARVEL3 SAVE";
inline constexpr int kSaveVersion = 1;
// No saved game comes near this (a 100 x 100 game of five players takes about 200 KB); a file
// larger is refused before it is read.
inline constexpr uint64_t kMaxSaveBytes = 16u << 20;
// The format line and the summary line together never take more (names are short).
inline constexpr size_t kMaxHeadBytes = 64u << 10;

// What the game keeps beside the rules' state: the selected unit and the view's top-left cell.
struct SaveExtras {
  std::optional<int> selectedId;
  rules::Cell view;
  friend bool operator==(const SaveExtras&, const SaveExtras&) = default;
};

struct SavedGame {
  rules::GameState state;
  SaveExtras extras;
  friend bool operator==(const SavedGame&, const SavedGame&) = default;
};

// The summary line, read without the body.
struct SaveSummary {
  int version = 0;
  int day = 0;
  std::vector<std::string> players;  // names by seat, in the game's code page
  std::string when;                  // local time of saving, "YYYY-MM-DDTHH:MM:SS"
  friend bool operator==(const SaveSummary&, const SaveSummary&) = default;
};

// The file's bytes for the game, saved at when ("YYYY-MM-DDTHH:MM:SS").
std::string EncodeSave(const SavedGame& game, const std::string& when);

// A file of the body as it stands, under the format line of summary.version and the summary
// line with the body's length and checksum. EncodeSave is SealSave of the game's body; tests
// seal bodies of their own.
std::string SealSave(const std::string& body, const SaveSummary& summary);

// The game the bytes hold, checked whole: the format's own checks (lengths, ranges, kinds,
// the checksum) and the rules' invariants. A file that fails any of them raises ESaveError
// whose text names fileName and what is wrong.
SavedGame DecodeSave(std::string_view bytes, const std::string& fileName);

// The summary from the start of a file (at least its first two lines, or all of a shorter
// file) and the file's whole size; ESaveError as DecodeSave for anything wrong that these show
// (a cut file's size no longer matches the length its summary gives).
SaveSummary DecodeSummary(std::string_view head, uint64_t fileSize, const std::string& fileName);

// Refuses a file larger than kMaxSaveBytes, naming it, before any of it is read.
void CheckSize(uint64_t fileSize, const std::string& fileName);

// The body's JSON alone as the format reads it, for the fuzz target: the checks DecodeSave
// makes after the checksum, with the summary's day and players to agree with.
SavedGame DecodeBody(std::string_view body, int version, const SaveSummary& summary, const std::string& fileName);

}  // namespace tarvel::saves
