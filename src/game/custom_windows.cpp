#include "game/custom_windows.h"

#include "controller/controller.h"
#include "controls/ctrl_list.h"
#include "controls/vwin_control.h"

namespace tarvel {

void LookUpCustomWindows(TCustomWindows& table, const TController& controller, TVWinControl* const* inGame,
                         int inGameCount) {
  table.WinConfirm = controller.FindWindow("WIN_CONFIRM");
  table.WinTurn = controller.FindWindow("WIN_TURN");
  table.WinVictory = controller.FindWindow("WIN_VICTORY");
  table.WinOptGame = controller.FindWindow("WIN_OPT_GAME");
  table.LayoutPlaces.clear();
  for (int w = 0; w < inGameCount; ++w) {
    const TVWinControl* window = inGame[w];
    if (window == nullptr || window->Controls() == nullptr) continue;
    for (int i = 0; i < window->Controls()->Count(); ++i) {
      TVControl* control = window->Controls()->Items(i);
      table.LayoutPlaces.push_back(
          {control, TRect{control->Left(), control->Top(), control->Width(), control->Height()}, control->Visible()});
    }
  }
}

void RestoreLayoutPlaces(const TCustomWindows& table) {
  for (const TCustomWindows::TPlaced& placed : table.LayoutPlaces) {
    TVControl* c = placed.Control;
    if (c->Left() != placed.Bounds.Left || c->Top() != placed.Bounds.Top || c->Width() != placed.Bounds.Right ||
        c->Height() != placed.Bounds.Bottom) {
      c->SetBounds(placed.Bounds.Left, placed.Bounds.Top, placed.Bounds.Right, placed.Bounds.Bottom);
    }
    if (c->Visible() != placed.Visible) c->SetVisible(placed.Visible);
  }
}

}  // namespace tarvel
