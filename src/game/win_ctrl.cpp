/*
 * Connects the game's window table to the loaded layout and reports what the layout lacks. One
 * list pairs each window name with the table field that holds it, and filling, listing, forgetting
 * and checking all loop over that list. A second list names the controls expected inside those
 * windows and serves only the check. The surface drawers are not in the window list: they are
 * written out in each function that handles them, so a new drawer has to be added in all of those
 * places as well as in the control list.
 */
#include "game/win_ctrl.h"

#include "controller/controller.h"
#include "controls/vcheckbox.h"
#include "controls/vedit.h"
#include "controls/vpanel.h"
#include "controls/vspin_edit.h"
#include "controls/vsurf_drawer.h"
#include "controls/vwin_control.h"
#include "game/control_access.h"

namespace tarvel {

namespace {

using TWindowField = TVWinControl* TWinCtrl::*;

// Pairs a layout name with a pointer to member, so that one loop can read or write any window
// field of any table.
struct TWindowEntry {
  const char* Name;
  TWindowField Field;
};

// The windows in the order they are looked up.
constexpr TWindowEntry kWindows[] = {
    {"WIN_MAINMENU", &TWinCtrl::WinMainMenu},
    {"DESK", &TWinCtrl::Desk},
    {"WIN_NEWGAME_MAIN", &TWinCtrl::WinNewGameMain},
    {"WIN_NEWGAME_CHAR", &TWinCtrl::WinNewGameChar},
    {"WIN_NEWGAME_STORY", &TWinCtrl::WinNewGameStory},
    {"WIN_NEWGAME_MAP", &TWinCtrl::WinNewGameMap},
    {"WIN_LOADGAME", &TWinCtrl::WinLoadGame},
    {"WIN_OPTIONS", &TWinCtrl::WinOptions},
    {"WIN_OPT_GFX", &TWinCtrl::WinOptGfx},
    {"WIN_OPT_MIDI", &TWinCtrl::WinOptMidi},
    {"WIN_MAINVIEW", &TWinCtrl::WinMainView},
    {"WIN_STATUS1", &TWinCtrl::WinStatus1},
    {"WIN_STATUS2", &TWinCtrl::WinStatus2},
    {"WIN_STATUS3", &TWinCtrl::WinStatus3},
    {"WIN_INFO", &TWinCtrl::WinInfo},
    {"WIN_CREDITS", &TWinCtrl::WinCredits},
};

using TFits = bool (*)(const TVControl*);

// Gives each class its own plain function, which the control list can store as a pointer. A
// control of a derived class passes as well, and a null control does not.
template <class T>
bool IsA(const TVControl* control) {
  return dynamic_cast<const T*>(control) != nullptr;
}

// A control the game reaches inside one of its windows, with the class it must have.
struct TControlEntry {
  // The field rather than the name: the check reads the window straight from the table, and
  // WindowName turns the field back into text for the report.
  TWindowField Window;
  const char* Control;
  // Answers whether the control found under that name has a class the handlers can work with.
  TFits Fits;
};

// Every control the table and the game's handlers name. Clicks only compare names, so any
// control serves as a button; the others are read or set as their class.
const TControlEntry kControls[] = {
    {&TWinCtrl::WinMainMenu, "Btn_EXIT", IsA<TVControl>},
    {&TWinCtrl::WinMainMenu, "Btn_NEWGAME", IsA<TVControl>},
    {&TWinCtrl::WinMainMenu, "Btn_LOADGAME", IsA<TVControl>},
    {&TWinCtrl::WinMainMenu, "Btn_OPTIONS", IsA<TVControl>},
    {&TWinCtrl::WinMainMenu, "Btn_INFO", IsA<TVControl>},
    {&TWinCtrl::WinNewGameMain, "CB_Camp", IsA<TVCheckBox>},
    {&TWinCtrl::WinNewGameMain, "CB_Custom", IsA<TVCheckBox>},
    {&TWinCtrl::WinNewGameMain, "SE_Players", IsA<TVSpinEdit>},
    {&TWinCtrl::WinNewGameMain, "Btn_PREV", IsA<TVControl>},
    {&TWinCtrl::WinNewGameMain, "Btn_NEXT", IsA<TVControl>},
    {&TWinCtrl::WinNewGameChar, "Pan_Player", IsA<TVPanel>},
    {&TWinCtrl::WinNewGameChar, "Ed_Name", IsA<TVEdit>},
    {&TWinCtrl::WinNewGameChar, "CB_Human", IsA<TVCheckBox>},
    {&TWinCtrl::WinNewGameChar, "CB_CPU", IsA<TVCheckBox>},
    {&TWinCtrl::WinNewGameChar, "CB_Random", IsA<TVCheckBox>},
    {&TWinCtrl::WinNewGameChar, "Pan_Color", IsA<TVGraphControl>},
    {&TWinCtrl::WinNewGameChar, "Btn_Prev_CL", IsA<TVControl>},
    {&TWinCtrl::WinNewGameChar, "Btn_Next_CL", IsA<TVControl>},
    {&TWinCtrl::WinNewGameChar, "Btn_PREV", IsA<TVControl>},
    {&TWinCtrl::WinNewGameChar, "Btn_NEXT", IsA<TVControl>},
    {&TWinCtrl::WinNewGameStory, "Btn_PREV", IsA<TVControl>},
    {&TWinCtrl::WinNewGameStory, "Btn_NEXT", IsA<TVControl>},
    {&TWinCtrl::WinNewGameMap, "Btn_PREV", IsA<TVControl>},
    {&TWinCtrl::WinNewGameMap, "Btn_NEXT", IsA<TVControl>},
    {&TWinCtrl::WinLoadGame, "Btn_PREV", IsA<TVControl>},
    {&TWinCtrl::WinOptions, "Btn_PREV", IsA<TVControl>},
    {&TWinCtrl::WinOptions, "Btn_GFX", IsA<TVControl>},
    {&TWinCtrl::WinOptions, "Btn_Music", IsA<TVControl>},
    {&TWinCtrl::WinOptGfx, "Btn_PREV", IsA<TVControl>},
    {&TWinCtrl::WinOptGfx, "Btn_800x16", IsA<TVControl>},
    {&TWinCtrl::WinOptGfx, "Btn_800x32", IsA<TVControl>},
    {&TWinCtrl::WinOptGfx, "Btn_1024x16", IsA<TVControl>},
    {&TWinCtrl::WinOptGfx, "Btn_1024x32", IsA<TVControl>},
    {&TWinCtrl::WinOptGfx, "CB_Full", IsA<TVCheckBox>},
    {&TWinCtrl::WinOptGfx, "CB_SysMem", IsA<TVCheckBox>},
    {&TWinCtrl::WinOptGfx, "CB_VBlank", IsA<TVCheckBox>},
    {&TWinCtrl::WinOptGfx, "CB_FPS", IsA<TVCheckBox>},
    {&TWinCtrl::WinOptGfx, "Lab_Res", IsA<TVPanel>},
    {&TWinCtrl::WinOptMidi, "Btn_PREV", IsA<TVControl>},
    {&TWinCtrl::WinOptMidi, "CB_Play", IsA<TVCheckBox>},
    {&TWinCtrl::WinMainView, "SD_SURFACE", IsA<TVSurfDrawer>},
    {&TWinCtrl::WinStatus1, "SD_UNIT", IsA<TVSurfDrawer>},
    {&TWinCtrl::WinStatus1, "Btn_Next", IsA<TVControl>},
    {&TWinCtrl::WinStatus1, "Btn_Prev", IsA<TVControl>},
    {&TWinCtrl::WinStatus2, "SD_PLAYER", IsA<TVSurfDrawer>},
    {&TWinCtrl::WinStatus2, "Btn_Next", IsA<TVControl>},
    {&TWinCtrl::WinStatus2, "Btn_Prev", IsA<TVControl>},
    {&TWinCtrl::WinStatus3, "Btn_Menu", IsA<TVControl>},
    {&TWinCtrl::WinStatus3, "Btn_Exit", IsA<TVControl>},
    {&TWinCtrl::WinStatus3, "Btn_Opt", IsA<TVControl>},
    {&TWinCtrl::WinInfo, "Btn_PREV", IsA<TVControl>},
    {&TWinCtrl::WinInfo, "Btn_Credits", IsA<TVControl>},
    {&TWinCtrl::WinCredits, "Btn_PREV", IsA<TVControl>},
    {&TWinCtrl::WinCredits, "SD_CREDITS", IsA<TVSurfDrawer>},
};

// Searches the window list backwards, from field to name. The empty result is for a field outside
// that list; the windows used in kControls are all in it.
const char* WindowName(TWindowField field) {
  for (const TWindowEntry& entry : kWindows) {
    if (entry.Field == field) return entry.Name;
  }
  return "";
}

}  // namespace

// Every field is assigned, so a repeated call replaces what an earlier layout left behind. The
// windows must come first, because the drawers are searched for inside the window fields just
// filled.
void LookUpWindows(TWinCtrl& table, const TController& controller) {
  // The member access binds tighter than the pointer-to-member operator, so this writes the field
  // of table that entry.Field selects.
  for (const TWindowEntry& entry : kWindows) table.*entry.Field = controller.FindWindow(entry.Name);
  table.SdSurface = FindIn<TVSurfDrawer>(table.WinMainView, "SD_SURFACE");
  table.SdUnit = FindIn<TVSurfDrawer>(table.WinStatus1, "SD_UNIT");
  table.SdPlayer = FindIn<TVSurfDrawer>(table.WinStatus2, "SD_PLAYER");
  table.SdCredits = FindIn<TVSurfDrawer>(table.WinCredits, "SD_CREDITS");
}

// Empty fields are skipped, so the result holds no null pointers, and its length varies with the
// layout.
std::vector<TComponent*> TableEntries(const TWinCtrl& table) {
  std::vector<TComponent*> entries;
  for (const TWindowEntry& entry : kWindows) {
    if (table.*entry.Field != nullptr) entries.push_back(table.*entry.Field);
  }
  // Copies of the pointers are enough for reading; ForgetEntry needs the fields' addresses because
  // it clears them.
  for (TVSurfDrawer* drawer : {table.SdSurface, table.SdUnit, table.SdPlayer, table.SdCredits}) {
    if (drawer != nullptr) entries.push_back(drawer);
  }
  return entries;
}

// Only addresses are compared, so component itself is not read. Forgetting a window does not empty
// the drawer fields inside it: each drawer has to be forgotten by a call of its own. A null
// component changes nothing, since it matches only fields that are already empty.
void ForgetEntry(TWinCtrl& table, const TComponent* component) {
  for (const TWindowEntry& entry : kWindows) {
    if (table.*entry.Field == component) table.*entry.Field = nullptr;
  }
  for (TVSurfDrawer** drawer : {&table.SdSurface, &table.SdUnit, &table.SdPlayer, &table.SdCredits}) {
    if (*drawer == component) *drawer = nullptr;
  }
}

// Windows are reported first, then controls in the order of their list. An options window without
// its graphics button adds "WIN_OPTIONS/Btn_GFX". The drawer fields are not tested directly; a
// missing drawer is reported through its SD_ entry among the controls.
std::vector<std::string> MissingLayoutParts(const TWinCtrl& table) {
  std::vector<std::string> missing;
  for (const TWindowEntry& entry : kWindows) {
    if (table.*entry.Field == nullptr) missing.push_back(entry.Name);
  }
  for (const TControlEntry& entry : kControls) {
    const TVWinControl* window = table.*entry.Window;
    if (window == nullptr) continue;  // already named as a window
    const TVControl* control = window->FindControl(entry.Control);
    // A control of the wrong class counts as missing, because the handlers could not read or set
    // it; the report does not tell the two cases apart.
    if (control == nullptr || !entry.Fits(control)) {
      // The first part must be a std::string, since two plain character pointers cannot be joined
      // with +.
      missing.push_back(std::string(WindowName(entry.Window)) + "/" + entry.Control);
    }
  }
  return missing;
}

}  // namespace tarvel
