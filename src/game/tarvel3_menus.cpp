// The game's reaction to the player: the main menu, the options windows, the information
// and credits windows and the in-game menu, and the global input and display messages.
#include "controller/controller.h"
#include "controls/vcheckbox.h"
#include "controls/vdesktop.h"
#include "controls/vspin_edit.h"
#include "draw/helpers.h"
#include "engine/tarvel_engine.h"
#include "game/control_access.h"
#include "game/custom_game.h"
#include "game/save_games.h"
#include "game/tarvel3.h"
#include "music/midplay.h"
#include "music/playlist.h"

namespace tarvel {

// The base class sees the event first. An event without a control, or one that comes before the
// window table exists, goes no further, so the handlers below use WinCtrl without testing it.
// Clicks and changes also need their window, because those handlers recognise a control by window
// and name together; a show event is recognised by the control pointer alone.
void TTarvel3::HandleControlEvent(TVWinControl* win, TVControl* ctrl, const TVMSG& msg) {
  TVGame::HandleControlEvent(win, ctrl, msg);
  if (ctrl == nullptr || !WinCtrl) return;
  switch (msg.Code) {
    case VM_CLICK:
      if (win != nullptr) HandleClick(win, ctrl->Name());
      break;
    case VM_SHOW:
      HandleShow(ctrl);
      break;
    case VM_CHANGE:
      if (win != nullptr) HandleChange(win, ctrl->Name());
      break;
    default:
      break;
  }
}

void TTarvel3::HandleClick(TVWinControl* win, const std::string& name) {
  const TWinCtrl& w = *WinCtrl;
  if ((Saves && Saves->HandleClick(win, name)) || HandleNewGameClick(win, name) || HandleCustomClick(win, name)) return;
  if (win == w.WinMainMenu) {
    if (SameName(name, "Btn_EXIT")) Quit();
    else if (SameName(name, "Btn_NEWGAME")) SetState(kStateNewGame);
    else if (SameName(name, "Btn_LOADGAME")) ShowWindow(w.WinLoadGame);
    else if (SameName(name, "Btn_OPTIONS")) ShowWindow(w.WinOptions);
    else if (SameName(name, "Btn_INFO")) ShowWindow(w.WinInfo);
  } else if (win == w.WinLoadGame) {
    if (SameName(name, "Btn_PREV")) HideWindow(w.WinLoadGame);
  } else if (win == w.WinOptions) {
    if (SameName(name, "Btn_PREV")) HideWindow(w.WinOptions);
    else if (SameName(name, "Btn_GFX")) ShowWindows({w.WinOptGfx}, false);
    else if (SameName(name, "Btn_Music")) ShowWindows({w.WinOptMidi}, false);
  } else if (win == w.WinOptGfx) {
    if (SameName(name, "Btn_PREV")) {
      HideWindow(w.WinOptGfx);
      ShowWindow(w.WinOptions);
    } else if (SameName(name, "Btn_800x16")) {
      SetResolution(800, 600, 16);
    } else if (SameName(name, "Btn_800x32")) {
      SetResolution(800, 600, 32);
    } else if (SameName(name, "Btn_1024x16")) {
      SetResolution(1024, 768, 16);
    } else if (SameName(name, "Btn_1024x32")) {
      SetResolution(1024, 768, 32);
    }
  } else if (win == w.WinOptMidi) {
    if (SameName(name, "Btn_PREV")) {
      HideWindow(w.WinOptMidi);
      ShowWindow(w.WinOptions);
    }
  } else if (win == w.WinInfo) {
    if (SameName(name, "Btn_PREV")) HideWindow(w.WinInfo);
    else if (SameName(name, "Btn_Credits")) ShowWindow(w.WinCredits);
  } else if (win == w.WinCredits) {
    if (SameName(name, "Btn_PREV")) HideWindow(w.WinCredits);
  } else if (win == w.WinStatus3) {
    if (SameName(name, "Btn_Menu")) SetState(kStateMainMenu);
    else if (SameName(name, "Btn_Exit")) Quit();
    else if (SameName(name, "Btn_Opt")) ShowWindow(w.WinOptions);
  } else if (win == w.WinStatus1) {
    if (Engine == nullptr) return;
    if (SameName(name, "Btn_Next")) Engine->SelectNextUnit(true);
    else if (SameName(name, "Btn_Prev")) Engine->SelectPrevUnit(true);
  } else if (win == w.WinStatus2) {
    if (Engine == nullptr) return;
    if (SameName(name, "Btn_Next")) Engine->SelectNextPlayer(true);
    else if (SameName(name, "Btn_Prev")) Engine->SelectPrevPlayer(true);
  }
}

void TTarvel3::HandleShow(TVControl* shown) {
  const TWinCtrl& w = *WinCtrl;
  if (HandleNewGameShow(shown) || HandleCustomShow(shown)) return;
  if (shown == w.WinOptGfx && shown != nullptr) {
    FillGfxOptions();
  } else if (shown == w.WinOptMidi && shown != nullptr) {
    SetCheckedIn(w.WinOptMidi, "CB_Play", PlayMIDI);
    if (TVSpinEdit* volume = FindIn<TVSpinEdit>(w.WinOptMidi, "SE_Volume")) volume->SetValue(MusicVolume);
  }
}

// The game's own fields are the source here and the controls only mirror them; changes travel the
// other way through HandleChange.
void TTarvel3::FillGfxOptions() {
  const TVWinControl* gfx = WinCtrl->WinOptGfx;
  SetCheckedIn(gfx, "CB_Full", FullScreen);
  SetCheckedIn(gfx, "CB_SysMem", SystemMem);
  SetCheckedIn(gfx, "CB_VBlank", VBlank);
  SetCheckedIn(gfx, "CB_FPS", ShowFPS);
  SetCaptionIn(gfx, "Lab_Res", ResolutionText());
}

void TTarvel3::HandleChange(TVWinControl* win, const std::string& name) {
  const TWinCtrl& w = *WinCtrl;
  if (HandleCustomChange(win, name) || HandleNewGameChange(win, name)) return;
  if (win == w.WinOptGfx) {
    if (SameName(name, "CB_Sysmem")) SetSystemMem(CheckedOr(win, name, SystemMem));
    if (SameName(name, "CB_VBlank")) SetVBlank(CheckedOr(win, name, VBlank));
    if (SameName(name, "CB_Full")) SetFullScreen(CheckedOr(win, name, FullScreen));
    if (SameName(name, "CB_FPS")) ShowFPS = CheckedOr(win, name, ShowFPS);
    if (NameInList(name, {"CB_Full", "Btn_800x16", "Btn_800x32", "Btn_1024x16", "Btn_1024x32"})) {
      SetCaptionIn(win, "Lab_Res", ResolutionText());
    }
  } else if (win == w.WinOptMidi) {
    if (SameName(name, "SE_Volume")) {
      if (TVSpinEdit* volume = FindIn<TVSpinEdit>(win, name)) SetMusicVolume(volume->Value());
    }
    if (SameName(name, "CB_Play")) {
      PlayMIDI = CheckedOr(win, name, PlayMIDI);
      if (MIDIPlay == nullptr) return;
      if (PlayMIDI) {
        // Forgets which songs were played and starts the next one, not the stopped one.
        MIDIPlay->PlayList()->Reset(true);
      } else {
        MIDIPlay->StopCurrent();
      }
    }
  }
}

// Full screen can change without the checkbox being touched, so the options page is brought into
// line after the base class has switched.
void TTarvel3::ToggleFullScreen() {
  TVGame::ToggleFullScreen();
  if (!WinCtrl) return;
  SetCheckedIn(WinCtrl->WinOptGfx, "CB_Full", FullScreen);
  SetCaptionIn(WinCtrl->WinOptGfx, "Lab_Res", ResolutionText());
}

void TTarvel3::HandleGlobalEvent(const TVMSG& msg) {
  TVGame::HandleGlobalEvent(msg);
  if (Saves && Saves->HandleKey(msg)) return;
  if (msg.Code >= 1000 && msg.Code <= 1199) {
    // In game, the map engine gets the player's pointer and keyboard input.
    if (PlayingCustom()) {
      // During a computer player's shown turn a key or a click hurries it instead.
      if (!Computer || !Computer->Hurry(msg)) Custom->HandleInput(msg);
    } else if (State == kStateInGame && Engine != nullptr) {
      Engine->HandleInput(msg);
    }
  } else if (msg.Code == VM_DISPLAYSIZE) {
    if (!WinCtrl || Controller == nullptr) return;
    if (WinCtrl->Desk != nullptr && Controller->Desktop() != nullptr) {
      WinCtrl->Desk->SetPlacement(Controller->Desktop()->GetPlacement());
    }
    Controller->RecenterWindows();
    AdaptLayout();
  }
}

}  // namespace tarvel
