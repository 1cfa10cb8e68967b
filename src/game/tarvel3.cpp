#include "game/tarvel3.h"

#include "draw/helpers.h"
#include "platform/canvas.h"

namespace tarvel {

namespace {
// The default name of every player, in the game's code page.
constexpr const char* kUnknownHero = "Nezn\xE1m\xFD Hrdina";
constexpr std::array<TColor, 5> kFirstColors = {clRed, clBlue, clYellow, clGray, clFuchsia};
}  // namespace

void TTarvel3::InitInfo() {
  TVGame::InitInfo();
  Title = "Tarvel 3";
  Studio = "Quillon Gamewerk";
  ConfigFile = ExeDir() + "CONFIG.INI";
  LayoutFile = ExeDir() + "DATA\\TARVEL3.VWP";
  ShowFPS = true;
  PlayerCount = 1;
  Campaign = true;
  for (size_t i = 0; i < Players.size(); ++i) {
    Players[i] = TPlayerInfo{kUnknownHero, kFirstColors[i], false, 0, false};
  }
  Players[0].Human = true;
  EditPlayer = 1;
}

void TTarvel3::LoadData() { AddFontResourceA(ExeDir() + "DATA\\AMHERST.TTF"); }

void TTarvel3::ReadConfig() { ReadSettings(); }
void TTarvel3::WriteConfig() { WriteSettings(); }

TVGame* CreateTarvel3(TComponent* owner) { return CreateGame<TTarvel3>(owner); }

}  // namespace tarvel
