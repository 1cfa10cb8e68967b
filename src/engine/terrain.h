// One terrain cell of the map: grass unless it is made with another picture's name.
#pragma once

#include "engine/eng_obj.h"

namespace tarvel {

class TTerrain : public TGraphObj {
 public:
  // At (0, 0), named "Grass".
  explicit TTerrain(TTarvelEngine* engine);
  // At pos, named name.
  TTerrain(TTarvelEngine* engine, const std::string& name, TPoint pos);

  void Draw() override;
};

}  // namespace tarvel
