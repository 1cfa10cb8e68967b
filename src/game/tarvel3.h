// The game: its names and files, its data, its configuration and its states.
#pragma once

#include <array>
#include <string>

#include "app/vgame.h"
#include "platform/types.h"

namespace tarvel {

struct TPlayerInfo {
  std::string Name;
  TColor Color = clRed;
  bool Human = false;
  int32_t Reserved = 0;
  bool Random = false;
};
using TPInfos = std::array<TPlayerInfo, 5>;  // players 1 to 5 at indexes 0 to 4

class TTarvel3 : public TVGame {
 public:
  explicit TTarvel3(TComponent* owner) : TVGame(owner) {}
  // Unlike the framework, the game does not write its configuration when it is destroyed:
  // only Quit does.
  void BeforeDestruction() override {}

  void InitInfo() override;
  void LoadData() override;
  void ReadConfig() override;
  void WriteConfig() override;

  int32_t PlayerCount = 1;
  bool Campaign = true;
  TPInfos Players;
  int32_t EditPlayer = 1;
};

// The main window's factory of the game.
TVGame* CreateTarvel3(TComponent* owner);

}  // namespace tarvel
