// The windows and controls a custom game adds to the game's window table: the question before
// a turn ends, the hotseat window between turns, the victory, and the options' game page; and
// where the in-game windows' controls stand in the layout, so that the demonstration gets
// them back as they were.
#pragma once

#include <string>
#include <vector>

#include "platform/core/types.h"

namespace tarvel {

class TController;
class TVControl;
class TVWinControl;

struct TCustomWindows {
  TVWinControl* WinConfirm = nullptr;  // "WIN_CONFIRM": Lab_Question, Btn_YES, Btn_NO
  TVWinControl* WinTurn = nullptr;     // "WIN_TURN": Lab_Turn, Btn_OK
  TVWinControl* WinVictory = nullptr;  // "WIN_VICTORY": Lab_Winner, Btn_OK
  TVWinControl* WinOptGame = nullptr;  // "WIN_OPT_GAME": CB_WarnMoves, Btn_PREV

  // A control of an in-game window and where the layout puts it.
  struct TPlaced {
    TVControl* Control = nullptr;  // not owned
    TRect Bounds{};                // left, top, width, height
    bool Visible = false;
  };
  std::vector<TPlaced> LayoutPlaces;
};

// Looks the windows up (a missing one stays empty: the custom game then goes without it) and
// notes where the in-game windows' controls stand.
void LookUpCustomWindows(TCustomWindows& table, const TController& controller, TVWinControl* const* inGame,
                         int inGameCount);
// Puts every noted control back where the layout has it.
void RestoreLayoutPlaces(const TCustomWindows& table);

}  // namespace tarvel
