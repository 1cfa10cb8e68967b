// The new-game windows: the kind of game and the number of players, one page per player,
// and the story or map window whose forward button starts the game. The choices stay on the
// game object for as long as the program runs.
#include <string>

#include "controls/vedit.h"
#include "controls/vspin_edit.h"
#include "draw/helpers.h"
#include "game/control_access.h"
#include "game/tarvel3.h"
#include "platform/core/strings.h"

namespace tarvel {

namespace {

// "Hráč Číslo [%d]" in the game's code page.
std::string PageTitle(int player) { return "Hr\xE1\xE8 \xC8\xEDslo [" + std::to_string(player) + "]"; }

constexpr int32_t kMaxPlayers = 5;

}  // namespace

bool TTarvel3::HandleNewGameClick(TVWinControl* win, const std::string& name) {
  const TWinCtrl& w = *WinCtrl;
  if (win == w.WinNewGameMain) {
    if (SameName(name, "Btn_PREV")) {
      SetState(kStateMainMenu);
    } else if (SameName(name, "Btn_NEXT")) {
      ShowWindow(w.WinNewGameChar);
      HideWindow(w.WinNewGameMain);
    }
  } else if (win == w.WinNewGameChar) {
    if (SameName(name, "Btn_PREV")) {
      HideWindow(w.WinNewGameChar);
      if (EditPlayer <= 1) {
        ShowWindow(w.WinNewGameMain);
      } else {
        EditPlayer -= 1;
        ShowWindow(w.WinNewGameChar);  // refilled for that player
      }
    } else if (SameName(name, "Btn_NEXT")) {
      HideWindow(w.WinNewGameChar);
      if (EditPlayer >= PlayerCount) {
        ShowWindow(Campaign ? w.WinNewGameStory : w.WinNewGameMap);
      } else {
        EditPlayer += 1;
        ShowWindow(w.WinNewGameChar);
      }
    } else if (SameName(name, "Btn_Next_CL") || SameName(name, "Btn_Prev_CL")) {
      TPlayerInfo& player = EditedPlayer();
      player.Color = SameName(name, "Btn_Next_CL") ? NextColor(player.Color) : PrevColor(player.Color);
      if (TVGraphControl* panel = FindIn<TVGraphControl>(win, "Pan_Color")) panel->SetColor(player.Color);
    }
  } else if (win == w.WinNewGameStory) {
    if (SameName(name, "Btn_PREV")) {
      ShowWindows({w.WinNewGameChar}, false);
      HideWindow(w.WinNewGameStory);
    } else if (SameName(name, "Btn_NEXT")) {
      SetState(kStateInGame);
    }
  } else if (win == w.WinNewGameMap) {
    if (SameName(name, "Btn_PREV")) {
      ShowWindow(w.WinNewGameChar);
      HideWindow(w.WinNewGameMap);
    } else if (SameName(name, "Btn_NEXT")) {
      StartCustomGame = true;  // the map window starts a custom game, the story window the demonstration
      SetState(kStateInGame);
    }
  } else {
    return false;
  }
  return true;
}

bool TTarvel3::HandleNewGameShow(TVControl* shown) {
  const TWinCtrl& w = *WinCtrl;
  if (shown == nullptr) return false;
  if (shown == w.WinNewGameMain) {
    SetCheckedIn(w.WinNewGameMain, "CB_Camp", Campaign);
    SetCheckedIn(w.WinNewGameMain, "CB_Custom", !Campaign);
    // Reports a change, through which the count is read back within the spin edit's range.
    if (TVSpinEdit* players = FindIn<TVSpinEdit>(w.WinNewGameMain, "SE_Players")) players->SetValue(PlayerCount);
    return true;
  }
  if (shown == w.WinNewGameChar) {
    const TVWinControl* page = w.WinNewGameChar;
    const TPlayerInfo& player = EditedPlayer();
    SetCaptionIn(page, "Pan_Player", PageTitle(EditPlayer));
    SetCheckedIn(page, "CB_Random", player.Random);
    SetCheckedIn(page, "CB_Human", player.Human);
    SetCheckedIn(page, "CB_CPU", !player.Human);
    if (TVEdit* edit = FindIn<TVEdit>(page, "Ed_Name")) edit->SetText(player.Name);
    if (TVGraphControl* panel = FindIn<TVGraphControl>(page, "Pan_Color")) panel->SetColor(player.Color);
    return true;
  }
  return false;
}

bool TTarvel3::HandleNewGameChange(TVWinControl* win, const std::string& name) {
  const TWinCtrl& w = *WinCtrl;
  if (win == w.WinNewGameMain) {
    if (SameName(name, "CB_Camp")) SetCheckedIn(win, "CB_Custom", !CheckedOr(win, "CB_Camp", Campaign));
    if (SameName(name, "CB_Custom")) SetCheckedIn(win, "CB_Camp", !CheckedOr(win, "CB_Custom", !Campaign));
    if (SameName(name, "SE_Players")) {
      if (TVSpinEdit* players = FindIn<TVSpinEdit>(win, name)) SetPlayerCount(players->Value());
    }
    Campaign = CheckedOr(win, "CB_Camp", Campaign);
    return true;
  }
  if (win == w.WinNewGameChar) {
    TPlayerInfo& player = EditedPlayer();
    if (SameName(name, "CB_Random")) player.Random = CheckedOr(win, name, player.Random);
    if (SameName(name, "CB_Human")) SetCheckedIn(win, "CB_CPU", !CheckedOr(win, "CB_Human", player.Human));
    if (SameName(name, "CB_CPU")) SetCheckedIn(win, "CB_Human", !CheckedOr(win, "CB_CPU", !player.Human));
    player.Human = CheckedOr(win, "CB_Human", player.Human);
    if (SameName(name, "Ed_Name")) {
      if (const TVEdit* edit = FindIn<TVEdit>(win, name)) player.Name = edit->Text();
    }
    return true;
  }
  return false;
}

void TTarvel3::SetPlayerCount(int32_t value) {
  // Only five player records exist: a count outside 1 to 5, which a layout's spin edit
  // might allow, is held at the nearest end and shown so.
  const int32_t count = IntMax(1, IntMin(value, kMaxPlayers));
  PlayerCount = count;
  if (count == value) return;
  if (TVSpinEdit* players = FindIn<TVSpinEdit>(WinCtrl->WinNewGameMain, "SE_Players")) {
    if (players->ClampValue(count) == count) players->SetValue(count);  // reports once more, in range
  }
}

}  // namespace tarvel
