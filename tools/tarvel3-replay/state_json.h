// The state JSON of a replay: what the game shows and holds at one moment, in the shape the
// tool's contract gives (fields may be added, none renamed).
#pragma once

#include <nlohmann/json.hpp>

namespace tarvel {

class THeadlessBackend;
class TTarvel3;

struct TReplayCounters {
  int Frames = 0;  // loop passes run so far
  // The state also gives heapBytes, the heap in use as the allocator counts it (--heap); it
  // differs from run to run, so it is left out of states that runs compare.
  bool ReportHeap = false;
};

// game may be nullptr (then only what the platform knows is filled in).
nlohmann::ordered_json GameStateJson(TTarvel3* game, const THeadlessBackend& backend,
                                     const TReplayCounters& counters);

}  // namespace tarvel
