#include "game/save_games.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <utility>

#include "controller/controller.h"
#include "controls/vform.h"
#include "controls/vgraph_control.h"
#include "controls/vtile.h"
#include "draw/helpers.h"
#include "engine/tarvel_engine.h"
#include "game/control_access.h"
#include "game/custom_game.h"
#include "game/tarvel3.h"
#include "platform/core/game_folders.h"
#include "platform/core/strings.h"
#include "saves/save_error.h"
#include "saves/save_slots.h"

namespace tarvel {

namespace {

// The moment a save is made: now, or SOURCE_DATE_EPOCH (seconds) where it is set, so that runs
// that must give the same screens caption their slots alike whatever the clock says.
std::time_t SaveMoment() {
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
    char* end = nullptr;
    const long long seconds = std::strtoll(epoch, &end, 10);
    if (end != epoch && *end == '\0' && seconds >= 0) return static_cast<std::time_t>(seconds);
  }
  return std::time(nullptr);
}

constexpr const char* kQuick = "quick";
constexpr const char* kLeaveQuestion = "Leave this game without saving it?";
// How long an autosave's failure stays on screen: longer than a success would.
constexpr int kFailureNoticeMs = 5000;
// The caption of a slot that cannot be loaded: the buttons' gold, faded.
constexpr TColor kDisabledSlotText = static_cast<TColor>(0x00808C98);

// "Btn_Slot1" for "slot1", "Btn_Quick" for "quick", "Btn_Auto1" for "auto1".
std::string ButtonOf(const std::string& slot) {
  return "Btn_" + std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(slot[0])))) + slot.substr(1);
}

// The slot of a button of the slot windows; empty for another control.
std::string SlotOf(const std::string& button) {
  for (const char* slot : saves::kSlotNames) {
    if (SameText(button, ButtonOf(slot))) return slot;
  }
  return std::string();
}

bool IsChosenSlot(const std::string& slot) { return slot.compare(0, 4, "slot") == 0; }

std::string SlotNumber(const std::string& slot) { return slot.substr(4); }

}  // namespace

void TSaveGames::LookUpWindows(const TController& controller) {
  win_save_ = controller.FindWindow("WIN_SAVEGAME");
  win_load_ = controller.FindWindow("WIN_LOADGAME");
  if (const auto* first = FindIn<TVGraphControl>(win_load_, ButtonOf(saves::kSlotNames[0]))) {
    slot_text_color_ = first->Font()->Color;
  }
}

bool TSaveGames::WindowUp() const {
  const TVWinControl* question = game_.CustomWin.WinConfirm;
  return (win_save_ != nullptr && win_save_->Visible()) || (win_load_ != nullptr && win_load_->Visible()) ||
         (on_yes_ && question != nullptr && question->Visible());
}

bool TSaveGames::Changed() const { return !last_saved_ || !game_.Custom || game_.Custom->State() != *last_saved_; }

saves::SavedGame TSaveGames::Current() const {
  saves::SavedGame saved;
  saved.state = game_.Custom->State();
  saved.extras.selectedId = game_.Custom->SelectedId();
  if (const TTarvelEngine* engine = game_.Engine) {
    // The engine keeps its view on the map; a file holds it there too.
    saved.extras.view = {std::clamp(engine->ViewLeft, 0, std::max(0, saved.state.width - 1)),
                         std::clamp(engine->ViewTop, 0, std::max(0, saved.state.height - 1))};
  }
  return saved;
}

bool TSaveGames::ShowLoaded() {
  loaded_turn_ = false;
  if (!loaded_) return false;
  saves::SavedGame game = std::move(*loaded_);
  loaded_.reset();
  game_.Custom->Load(std::move(game.state), game.extras.selectedId, Point(game.extras.view.x, game.extras.view.y));
  loaded_turn_ = true;
  return true;
}

void TSaveGames::GameShown() {
  if (!game_.Custom) return;
  last_saved_ = game_.Custom->State();
}

void TSaveGames::TurnBegan(int seat) {
  if (loaded_turn_) {
    loaded_turn_ = false;
    return;
  }
  if (!game_.PlayingCustom()) return;
  const rules::GameState& state = game_.Custom->State();
  if (static_cast<size_t>(seat) < state.players.size() && state.players[static_cast<size_t>(seat)].human) Autosave();
}

bool TSaveGames::SaveInto(const std::string& slot) {
  try {
    const saves::SavedGame game = Current();
    saves::SaveToSlot(SavesFolder(), slot, game, saves::LocalTimeText(SaveMoment()));
    last_saved_ = game.state;
    game_.ShowNotice("Game saved");
    return true;
  } catch (const saves::ESaveError& error) {
    ShowMessageBox(error.what());
    return false;
  }
}

bool TSaveGames::Autosave() {
  try {
    const saves::SavedGame game = Current();
    saves::Autosave(SavesFolder(), game, saves::LocalTimeText(SaveMoment()));
    last_saved_ = game.state;
    return true;
  } catch (const saves::ESaveError& error) {
    // An autosave is no reason to stop the game; its failure is said, not asked about.
    std::fprintf(stderr, "%s\n", Win1250ToUtf8(error.what()).c_str());
    game_.ShowNotice("Autosave failed", kFailureNoticeMs);
    return false;
  }
}

void TSaveGames::Load(const std::string& slot) {
  try {
    loaded_ = saves::ReadSave(saves::SlotPath(SavesFolder(), slot));
  } catch (const saves::ESaveError& error) {
    ShowMessageBox(error.what());
    if (win_load_ != nullptr && win_load_->Visible()) FillSlots(win_load_, true);
    return;
  }
  HideWindow(win_load_);
  game_.StartCustomGame = true;
  game_.SetState(kStateInGame);
  // A start that failed has said why and gone back to the menu.
  loaded_.reset();
}

void TSaveGames::FillSlots(TVWinControl* window, bool loading) const {
  const std::vector<saves::SlotListing> listings = saves::ListSaves(SavesFolder());
  for (const char* slot : saves::kSlotNames) {
    TVControl* button = FindIn(window, ButtonOf(slot));
    if (button == nullptr) continue;
    const saves::SlotListing* listing = saves::FindSlot(listings, slot);
    SetCaptionIn(window, button->Name(), saves::SlotCaption(listing));
    const bool enabled = !loading || (listing != nullptr && !listing->damaged);
    if (button->Enabled() == enabled) continue;
    button->SetEnabled(enabled);
    // A disabled button is drawn as it stands: its caption greyed says that it cannot be pressed.
    if (auto* graphic = dynamic_cast<TVGraphControl*>(button)) {
      TFont font;
      font.Assign(graphic->Font());
      font.Color = enabled ? slot_text_color_ : kDisabledSlotText;
      graphic->SetFont(&font);
    }
  }
  if (TVControl* none = FindIn(window, "Lab_NoSaves"); none != nullptr && none->Visible() != listings.empty()) {
    none->SetVisible(listings.empty());
  }
}

void TSaveGames::ShowSaveWindow() {
  if (win_save_ == nullptr) return;
  FillSlots(win_save_, false);
  ShowWindow(win_save_);
}

void TSaveGames::ShowLoadWindow() {
  if (win_load_ == nullptr) return;
  FillSlots(win_load_, true);
  ShowWindow(win_load_);
}

void TSaveGames::Ask(const std::string& title, const std::string& question, std::function<void()> yes) {
  TVWinControl* window = game_.CustomWin.WinConfirm;
  if (window == nullptr) {
    // A layout without the question window: nothing can be asked, the player's request stands.
    yes();
    return;
  }
  auto* form = dynamic_cast<TVForm*>(window);
  if (!on_yes_ && form != nullptr && form->Tile() != nullptr) question_title_ = form->Tile()->Caption();
  if (form != nullptr && form->Tile() != nullptr) form->Tile()->SetCaption(title);
  SetCaptionIn(window, "Lab_Question", question);
  on_yes_ = std::move(yes);
  ShowWindow(window);
}

void TSaveGames::CloseQuestion() {
  TVWinControl* window = game_.CustomWin.WinConfirm;
  HideWindow(window);
  if (auto* form = dynamic_cast<TVForm*>(window); form != nullptr && form->Tile() != nullptr) {
    form->Tile()->SetCaption(question_title_);
  }
  on_yes_ = nullptr;
}

bool TSaveGames::LeaveAsking(const std::string& title, std::function<void()> leave) {
  if (!game_.PlayingCustom() || !Changed()) return false;
  Ask(title, kLeaveQuestion, std::move(leave));
  return true;
}

bool TSaveGames::HandleClick(TVWinControl* win, const std::string& name) {
  if (win == nullptr || !game_.WinCtrl) return false;
  const TWinCtrl& w = *game_.WinCtrl;
  if (win == game_.CustomWin.WinConfirm && on_yes_) {
    std::function<void()> yes = std::move(on_yes_);
    if (SameText(name, "Btn_YES")) {
      CloseQuestion();
      yes();
    } else if (SameText(name, "Btn_NO")) {
      CloseQuestion();
    } else {
      on_yes_ = std::move(yes);
    }
    return true;
  }
  if (win == w.WinMainMenu && SameText(name, "Btn_LOADGAME")) {
    ShowLoadWindow();
    return win_load_ != nullptr;
  }
  if (win == win_load_ && win != nullptr) {
    if (SameText(name, "Btn_PREV")) {
      HideWindow(win_load_);
    } else if (const std::string slot = SlotOf(name); !slot.empty()) {
      Load(slot);
    }
    return true;
  }
  if (win == win_save_ && win != nullptr) {
    if (SameText(name, "Btn_PREV")) {
      HideWindow(win_save_);
    } else if (const std::string slot = SlotOf(name); !slot.empty() && IsChosenSlot(slot) && game_.PlayingCustom()) {
      auto save = [this, slot] {
        if (SaveInto(slot)) HideWindow(win_save_);
      };
      std::error_code ec;
      if (std::filesystem::exists(saves::SlotPath(SavesFolder(), slot), ec)) {
        Ask("Save Game", "Overwrite the saved game in slot " + SlotNumber(slot) + "?", save);
      } else {
        save();
      }
    }
    return true;
  }
  if (win == w.WinStatus3 && game_.PlayingCustom()) {
    if (SameText(name, "Btn_Save")) {
      if (game_.CustomInputAllowed()) ShowSaveWindow();
      return true;
    }
    if (SameText(name, "Btn_Menu")) return LeaveAsking("Leave the game?", [this] { game_.SetState(kStateMainMenu); });
    if (SameText(name, "Btn_Exit")) return LeaveAsking("Leave the game?", [this] { game_.Quit(); });
  }
  return false;
}

bool TSaveGames::HandleKey(const TVMSG& msg) {
  if (msg.Code != VM_KEYDOWN) return false;
  const bool ctrl = (msg.Shift & ssCtrl) != 0;
  const bool inGame = game_.PlayingCustom();
  if (msg.Key == VK_F5 && !ctrl) {
    // The demonstration is not saved; nor is a game under another window.
    if (inGame && game_.CustomInputAllowed()) SaveInto(kQuick);
    return inGame;
  }
  if (msg.Key == 'S' && ctrl) {
    if (inGame && game_.CustomInputAllowed()) ShowSaveWindow();
    return inGame;
  }
  if (msg.Key == VK_F9 && !ctrl) {
    const bool inMenu = game_.State == kStateMainMenu;
    if (!(inGame && game_.CustomInputAllowed()) && !inMenu) return inGame;
    std::error_code ec;
    if (!std::filesystem::exists(saves::SlotPath(SavesFolder(), kQuick), ec)) {
      game_.ShowNotice("There is no quick save yet");
      return true;
    }
    if (!LeaveAsking("Quick load", [this] { Load(kQuick); })) Load(kQuick);
    return true;
  }
  return false;
}

bool TSaveGames::HandleClose(bool sessionEnds) {
  if (!game_.PlayingCustom() || !Changed()) return false;
  if (sessionEnds) {
    Autosave();
    return false;
  }
  Ask("Leave the game?", kLeaveQuestion, [this] { game_.Quit(); });
  return true;
}

}  // namespace tarvel
