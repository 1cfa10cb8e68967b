// The description of the port the player's music goes out on. No port is made from it: the
// music plays on the synthesizer's own output.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace tarvel {

class TMIDPlay;

class TPort : public TObject {
 public:
  explicit TPort(TMIDPlay* player) : player_(player) {}

  TMIDPlay* Player() const { return player_; }
  // A port of its own is never opened, so there is never one to hold.
  const void* PortRef() const { return nullptr; }
  int Number() const { return 1; }
  const std::string& Description() const { return description_; }

 private:
  TMIDPlay* player_;  // not owned
  std::string description_ = "Microsoft Synthesizer";
};

}  // namespace tarvel
