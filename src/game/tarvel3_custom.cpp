// The game's side of a custom game: the map window's choices, the setup from the wizard, the
// Realm and Lord windows' controls, the question before a turn ends, the hotseat window, the
// victory, and the options' game page.
#include <cctype>
#include <string>

#include "controls/vcontrol.h"
#include "draw/helpers.h"
#include "controls/vedit.h"
#include "controls/vspin_edit.h"
#include "controls/vwin_control.h"
#include "engine/tarvel_engine.h"
#include "game/control_access.h"
#include "game/custom_game.h"
#include "game/save_games.h"
#include "game/tarvel3.h"
#include "platform/system/winapi.h"
#include "rules/actions.h"

namespace tarvel {

namespace {

// The Realm window of a custom game: two columns of three rows inside the status stack.
struct TPlace {
  const char* Name;
  int Left, Top, Width, Height;
};
constexpr TPlace kCustomRealm[] = {
    {"Btn_Opt", 98, 38, 86, 30},
    {"Btn_Menu", 8, 72, 86, 30},
    {"Btn_Exit", 98, 72, 86, 30},
};

// A seed from the clock: the game's milliseconds and how often one was drawn, mixed, so that
// every opening of the map window offers another map.
uint32_t SeedFrom(uint32_t ticks, uint32_t count) {
  uint64_t z = (static_cast<uint64_t>(ticks) << 32 | count) + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<uint32_t>((z ^ (z >> 31)) % (static_cast<uint64_t>(rules::kMaxSeed) + 1));
}

// The digits of text; nullopt when it is empty, holds anything else, or is too long.
std::optional<uint32_t> SeedOf(const std::string& text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  uint32_t value = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  return value;
}

int MapSizeOf(int value) {
  const int size = value < rules::kMinMapSize ? rules::kMinMapSize : (value > rules::kMaxMapSize ? rules::kMaxMapSize : value);
  return size / rules::kMapSizeStep * rules::kMapSizeStep;
}

void SetVisibleIn(const TVWinControl* window, const std::string& name, bool visible) {
  if (TVControl* control = FindIn(window, name); control != nullptr && control->Visible() != visible) {
    control->SetVisible(visible);
  }
}

}  // namespace

bool TTarvel3::PlayingCustom() const { return State == kStateInGame && Custom && Custom->Active(); }

void TTarvel3::MakeCustomGame() {
  Custom = std::make_unique<TCustomGame>(Engine);
  Custom->OnTurnBegins = [this](int seat) { CustomTurnBegins(seat); };
  Custom->OnGameWon = [this](int seat) { CustomGameWon(seat); };
  Custom->OnEndTurnAsked = [this] { AskEndTurn(); };
  Custom->InputAllowed = [this] { return CustomInputAllowed(); };
  Computer = std::make_unique<TComputerTurns>(Custom.get());
}

void TTarvel3::PaintFrame() {
  if (State == kStateInGame && Custom) {
    if (Computer && PlayingCustom()) Computer->Tick(GetTickCount());
    Custom->Tick(GetTickCount());
  }
  ShowSpellButtons();
  TVGame::PaintFrame();
}

rules::GameSetup TTarvel3::CustomSetup() {
  rules::GameSetup setup;
  const TVWinControl* map = WinCtrl ? WinCtrl->WinNewGameMap : nullptr;
  if (const TVSpinEdit* size = FindIn<TVSpinEdit>(map, "SE_MapSize")) setup.size = MapSizeOf(size->Value());
  TVEdit* seed = FindIn<TVEdit>(map, "Ed_Seed");
  const std::optional<uint32_t> typed = seed != nullptr ? SeedOf(seed->Text()) : std::nullopt;
  setup.seed = typed ? *typed : SeedFrom(GetTickCount(), ++seeds_drawn_);
  if (seed != nullptr && !typed) seed->SetText(std::to_string(setup.seed));
  setup.fog = CheckedOr(map, "CB_Fog", true);
  for (int i = 0; i < PlayerCount && i < static_cast<int>(Players.size()); ++i) {
    const TPlayerInfo& p = Players[static_cast<size_t>(i)];
    setup.players.push_back({p.Name, p.Color, p.Human, p.Random});
  }
  return setup;
}

void TTarvel3::ShowMapWindowInfo() {
  const TVWinControl* map = WinCtrl->WinNewGameMap;
  const TVSpinEdit* size = FindIn<TVSpinEdit>(map, "SE_MapSize");
  const int cells = MapSizeOf(size != nullptr ? size->Value() : rules::kDefaultMapSize);
  SetCaptionIn(map, "Lab_MapInfo",
               std::to_string(cells) + " x " + std::to_string(cells) + " fields, " + std::to_string(PlayerCount) +
                   (PlayerCount == 1 ? " player" : " players"));
}

bool TTarvel3::HandleCustomShow(TVControl* shown) {
  if (shown == nullptr) return false;
  if (shown == WinCtrl->WinNewGameMap) {
    if (TVEdit* seed = FindIn<TVEdit>(WinCtrl->WinNewGameMap, "Ed_Seed")) {
      seed->SetText(std::to_string(SeedFrom(GetTickCount(), ++seeds_drawn_)));
    }
    ShowMapWindowInfo();
    return true;
  }
  if (shown == CustomWin.WinOptGame) {
    SetCheckedIn(CustomWin.WinOptGame, "CB_WarnMoves", WarnMovesLeft);
    if (Computer) SetCheckedIn(CustomWin.WinOptGame, "CB_ShowCPU", Computer->Shown);
    return true;
  }
  return false;
}

bool TTarvel3::HandleCustomChange(TVWinControl* win, const std::string& name) {
  if (win == WinCtrl->WinNewGameMap && win != nullptr) {
    if (SameName(name, "SE_MapSize")) ShowMapWindowInfo();
    if (SameName(name, "Ed_Seed")) {
      // Digits only: anything else typed is taken out again.
      if (TVEdit* seed = FindIn<TVEdit>(win, name)) {
        const std::string text = seed->Text();
        std::string digits;
        int caret = 1;  // where the caret goes: after the digits that stood before it
        for (size_t i = 0; i < text.size(); ++i) {
          if (!std::isdigit(static_cast<unsigned char>(text[i]))) continue;
          digits += text[i];
          if (static_cast<int>(i) + 1 < seed->Caret()) ++caret;
        }
        if (digits != text) {
          seed->SetText(digits);
          seed->HandleKey(VK_HOME);
          for (int i = 1; i < caret; ++i) seed->HandleKey(VK_RIGHT);
        }
      }
    }
    return true;
  }
  if (win == CustomWin.WinOptGame && win != nullptr) {
    if (SameName(name, "CB_WarnMoves")) WarnMovesLeft = CheckedOr(win, name, WarnMovesLeft);
    if (SameName(name, "CB_ShowCPU") && Computer) Computer->Shown = CheckedOr(win, name, Computer->Shown);
    return true;
  }
  return false;
}

bool TTarvel3::HandleCustomClick(TVWinControl* win, const std::string& name) {
  const TWinCtrl& w = *WinCtrl;
  if (win == nullptr) return false;
  if (win == w.WinOptions && SameName(name, "Btn_Game")) {
    ShowWindows({CustomWin.WinOptGame}, false);
  } else if (win == CustomWin.WinOptGame) {
    if (SameName(name, "Btn_PREV")) {
      HideWindow(CustomWin.WinOptGame);
      ShowWindow(w.WinOptions);
    }
  } else if (win == w.WinStatus1 && PlayingCustom() && NameInList(name, {"Btn_Spell1", "Btn_Spell2", "Btn_Spell3"})) {
    Custom->ChooseSpell(static_cast<rules::Spell>(name.back() - '1'));
  } else if (win == w.WinStatus3 && SameName(name, "Btn_EndTurn")) {
    AskEndTurn();
  } else if (win == CustomWin.WinConfirm) {
    HideWindow(CustomWin.WinConfirm);
    if (SameName(name, "Btn_YES") && PlayingCustom()) Custom->Act(rules::EndTurnAction());
  } else if (win == CustomWin.WinTurn) {
    if (SameName(name, "Btn_OK")) {
      HideWindow(CustomWin.WinTurn);
      ShowGameWindows();
    }
  } else if (win == CustomWin.WinVictory) {
    if (SameName(name, "Btn_OK")) SetState(kStateMainMenu);
  } else {
    return false;
  }
  return true;
}

void TTarvel3::ArrangeStatusWindows(bool custom) {
  RestoreLayoutPlaces(CustomWin);
  if (!custom || !WinCtrl) return;
  const TWinCtrl& w = *WinCtrl;
  for (const TPlace& place : kCustomRealm) {
    if (TVControl* control = FindIn(w.WinStatus3, place.Name)) {
      control->SetBounds(place.Left, place.Top, place.Width, place.Height);
    }
  }
  for (const char* shown : {"Lab_Day", "Btn_EndTurn", "Btn_Save"}) SetVisibleIn(w.WinStatus3, shown, true);
  // The turn is not the lord window's to change: its name shows where its buttons were.
  SetVisibleIn(w.WinStatus2, "Btn_Prev", false);
  SetVisibleIn(w.WinStatus2, "Btn_Next", false);
  SetVisibleIn(w.WinStatus2, "Lab_LordName", true);
}

void TTarvel3::ShowSpellButtons() {
  if (!PlayingCustom()) return;
  // A hero of the player whose turn it is casts with the unit window's buttons, which take the
  // place of Prev and Next while it is selected.
  const bool hero = Custom->HeroSelected() && CustomInputAllowed();
  for (const char* spell : {"Btn_Spell1", "Btn_Spell2", "Btn_Spell3"}) SetVisibleIn(WinCtrl->WinStatus1, spell, hero);
  SetVisibleIn(WinCtrl->WinStatus1, "Btn_Prev", !hero);
  SetVisibleIn(WinCtrl->WinStatus1, "Btn_Next", !hero);
}

void TTarvel3::ShowCustomStatus() {
  if (!PlayingCustom()) return;
  const rules::GameState& state = Custom->State();
  SetCaptionIn(WinCtrl->WinStatus3, "Lab_Day", "Day " + std::to_string(state.day));
  const size_t shown = static_cast<size_t>(state.winner.value_or(state.turn));
  if (shown < state.players.size()) SetCaptionIn(WinCtrl->WinStatus2, "Lab_LordName", state.players[shown].name);
}

void TTarvel3::CustomTurnBegins(int seat) {
  if (Saves) Saves->TurnBegan(seat);
  ShowCustomStatus();
  const rules::GameState& state = Custom->State();
  int humans = 0;
  for (const rules::Player& player : state.players) humans += player.human ? 1 : 0;
  const rules::Player& player = state.players[static_cast<size_t>(seat)];
  if (humans < 2 || !player.human || CustomWin.WinTurn == nullptr) return;
  // Hotseat: the map stays hidden until the player whose turn it is says it is there.
  const TWinCtrl& w = *WinCtrl;
  for (TVWinControl* window : {w.WinMainView, w.WinStatus1, w.WinStatus2, w.WinStatus3, CustomWin.WinConfirm}) {
    HideWindow(window);
  }
  SetCaptionIn(CustomWin.WinTurn, "Lab_Turn", player.name + ", day " + std::to_string(state.day));
  ShowWindow(CustomWin.WinTurn);
}

void TTarvel3::CustomGameWon(int seat) {
  const rules::GameState& state = Custom->State();
  HideWindow(CustomWin.WinConfirm);
  HideWindow(CustomWin.WinTurn);
  ShowCustomStatus();
  if (CustomWin.WinVictory == nullptr) return;
  SetCaptionIn(CustomWin.WinVictory, "Lab_Winner",
               state.players[static_cast<size_t>(seat)].name + " wins on day " + std::to_string(state.day));
  ShowWindow(CustomWin.WinVictory);
}

void TTarvel3::AskEndTurn() {
  if (!PlayingCustom() || !Custom->HumanTurn() || !CustomInputAllowed()) return;
  if (WarnMovesLeft && rules::HasMovesLeft(Custom->State()) && CustomWin.WinConfirm != nullptr) {
    SetCaptionIn(CustomWin.WinConfirm, "Lab_Question", "Some units can still move. End the turn?");
    ShowWindow(CustomWin.WinConfirm);
    return;
  }
  Custom->Act(rules::EndTurnAction());
}

void TTarvel3::ShowGameWindows() {
  const TWinCtrl& w = *WinCtrl;
  for (TVWinControl* window : {w.WinMainView, w.WinStatus1, w.WinStatus2, w.WinStatus3}) ShowWindow(window);
}

bool TTarvel3::CustomInputAllowed() const {
  const TWinCtrl& w = *WinCtrl;
  if (Saves && Saves->WindowUp()) return false;
  for (const TVWinControl* window : {CustomWin.WinConfirm, CustomWin.WinTurn, CustomWin.WinVictory, CustomWin.WinOptGame,
                                     w.WinOptions, w.WinOptGfx, w.WinOptMidi}) {
    if (window != nullptr && window->Visible()) return false;
  }
  return w.WinMainView == nullptr || w.WinMainView->Visible();
}

}  // namespace tarvel
