// Arbitrary bytes as a saved game, as a summary and as the body of one: each is read or
// refused with ESaveError, never a crash; a game that is read saves and reads back equal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "saves/save_error.h"
#include "saves/save_format.h"

namespace {

using namespace tarvel::saves;

void Check(bool condition) {
  if (!condition) std::abort();
}

// A game that was read is one the format can hold: it saves and reads back equal.
void ReadsBackEqual(const SavedGame& game) {
  try {
    Check(DecodeSave(EncodeSave(game, "2027-01-02T15:30:00"), "again.sav") == game);
  } catch (const ESaveError&) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  try {
    DecodeSummary(input, input.size(), "fuzz.sav");
  } catch (const ESaveError&) {
  }
  try {
    ReadsBackEqual(DecodeSave(input, "fuzz.sav"));
  } catch (const ESaveError&) {
  }
  // The body alone, past the checksum that keeps changed files from it: the input as it stands,
  // and from its third line on, where a saved game's body starts.
  const SaveSummary summary{kSaveVersion, 1, {"A"}, "2027-01-02T15:30:00"};
  const size_t second = input.find('\n', input.find('\n') + 1);
  for (const std::string& body : {input, second == std::string::npos ? std::string() : input.substr(second + 1)}) {
    try {
      ReadsBackEqual(DecodeBody(body, kSaveVersion, summary, "fuzz.sav"));
    } catch (const ESaveError&) {
    }
  }
  return 0;
}
