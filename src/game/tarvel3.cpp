#include "game/tarvel3.h"

#include <cstdio>
#include <exception>
#include <sys/stat.h>

#include "controller/controller.h"
#include "controls/vimage.h"
#include "controls/vsurf_drawer.h"
#include "controls/vwin_control.h"
#include "draw/autosurf.h"
#include "draw/helpers.h"
#include "engine/fire_fx.h"
#include "engine/tarvel_engine.h"
#include "game/custom_game.h"
#include "game/player_colors.h"
#include "game/save_games.h"
#include "game/updater.h"
#include "lists/midi_list.h"
#include "lists/text_list.h"
#include "music/midplay.h"
#include "music/playlist.h"
#include "platform/core/file_errors.h"
#include "platform/core/inifile.h"
#include "platform/core/game_folders.h"
#include "platform/core/path.h"
#include "platform/core/strings.h"
#include "platform/fonts/font_library.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/png.h"
#include "platform/system/application.h"
#include "platform/media/imagelist.h"

namespace tarvel {

namespace {

// The default name of every player, in the game's code page.
constexpr const char* kUnknownHero = "Nezn\xE1m\xFD Hrdina";

bool FileExists(const std::string& fileName) {
  struct stat info {};
  return ::stat(ResolvePath(fileName).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

TTarvel3::TTarvel3(TComponent* owner) : TVGame(owner) {}

TTarvel3::~TTarvel3() {
  Custom.reset();  // it shows its game on the engine
  if (Engine != nullptr) FreeAndNil(Engine);
  // The drawers may outlive the game (the controller is the main window's): they must not
  // call back into it or its updater.
  if (WinCtrl) {
    for (TVSurfDrawer* drawer : {WinCtrl->SdCredits, WinCtrl->SdUnit, WinCtrl->SdPlayer}) {
      if (drawer != nullptr) drawer->OnDraw = nullptr;
    }
  }
  if (Controller != nullptr) Controller->EscapeGoesBack = nullptr;
}

void TTarvel3::BeforeDestruction() { TComponent::BeforeDestruction(); }

void TTarvel3::Notification(TComponent* component, TOperation operation) {
  TVGame::Notification(component, operation);
  if (operation != TOperation::opRemove) return;
  if (component == Engine) Engine = nullptr;
  // A window or drawer of the table that goes away leaves its entry empty.
  if (WinCtrl) ForgetEntry(*WinCtrl, component);
}

void TTarvel3::InitInfo() {
  TVGame::InitInfo();
  Title = "Tarvel 3";
  Studio = "Quillon Gamewerk";
  // Beside the program, or in the player's configuration folder (platform/core/game_folders.h).
  ConfigFile = SettingsFolder() + "\\CONFIG.INI";
  LayoutFile = ExeDir() + "DATA\\TARVEL3.VWP";
  ShowFPS = true;
  PlayerCount = 1;
  Campaign = true;
  for (size_t i = 0; i < Players.size(); ++i) {
    Players[i] = TPlayerInfo{kUnknownHero, kPlayerColors[i], false, 0, false};
  }
  Players[0].Human = true;
  EditPlayer = 1;
}

void TTarvel3::LoadData() {
  const std::string midi = ExeDir() + "DATA\\MIDI.VML";
  ReadNamingFile(midi, [&] { MIDIList->Items().LoadFromFile(midi); });
  const std::string texts = ExeDir() + "DATA\\TEXTS.VTX";
  ReadNamingFile(texts, [&] { TextList->Items().LoadFromFile(texts); });
  ShowIcon();
  const std::string font = ExeDir() + "DATA\\AMHERST.TTF";
  if (AddFontResourceA(font) == 0) {
    // Text is drawn in the face the system substitutes, when it has any; without one the
    // game runs with its texts unwritten, and says so.
    const bool substitute = !TFontLibrary::Instance().ResolvedFile("Arial", false, false).empty();
    std::fprintf(stderr, substitute ? "Cannot add the font %s; texts use a substitute face\n"
                                    : "Cannot add the font %s, and no other font is found; texts are not shown\n",
                 Win1250ToUtf8(ResolvePath(font)).c_str());
  }
}

void TTarvel3::ShowIcon() {
  IBackend* backend = Application.Backend();
  const std::string icon = ExeDir() + "DATA\\ICON.PNG";
  if (backend == nullptr || !FileExists(icon)) return;
  try {
    backend->SetIcon(*LoadPNG(ResolvePath(icon)));
  } catch (const std::exception&) {
    // The window keeps the window system's own icon.
  }
}

void TTarvel3::SetupLayout(const std::string& fileName) {
  TVGame::SetupLayout(fileName);
  Fire = std::make_unique<TFireFX>(clAqua);
  WinCtrl = std::make_unique<TWinCtrl>();
  if (Controller != nullptr) {
    LookUpWindows(*WinCtrl, *Controller);
    TVWinControl* const inGame[] = {WinCtrl->WinStatus1, WinCtrl->WinStatus2, WinCtrl->WinStatus3};
    LookUpCustomWindows(CustomWin, *Controller, inGame, 3);
  }
  Saves = std::make_unique<TSaveGames>(*this);
  if (Controller != nullptr) Saves->LookUpWindows(*Controller);
  for (TComponent* entry : TableEntries(*WinCtrl)) entry->FreeNotification(this);
  if (WinCtrl->SdCredits != nullptr) {
    WinCtrl->SdCredits->OnDraw = [this](TVSurfDrawer* drawer) { DrawCredits(drawer); };
  }
  if (auto* desk = dynamic_cast<TVGraphControl*>(WinCtrl->Desk)) menu_desk_picture_ = desk->BkgImage()->Imagename();
  if (Controller != nullptr) {
    // The unit and lord windows' Btn_Prev steps through units and players; it is no way
    // back, so Escape leaves the game view alone.
    Controller->EscapeGoesBack = [this](const TVWinControl& window) {
      return !WinCtrl || (&window != WinCtrl->WinStatus1 && &window != WinCtrl->WinStatus2);
    };
  }
  // A missing layout file has been reported already; the game goes on without windows.
  if (FileExists(fileName)) ReportMissingLayoutParts();
}

void TTarvel3::ReportMissingLayoutParts() {
  const std::vector<std::string> missing = MissingLayoutParts(*WinCtrl);
  if (missing.empty()) return;
  std::string list;
  for (const std::string& name : missing) list += (list.empty() ? "" : ", ") + name;
  ShowMessageBox("The layout file lacks " + list + "; the game goes on without them.");
}

void TTarvel3::InitGame() {
  TVGame::InitGame();
  if (MIDIPlay != nullptr) MIDIPlay->PlayList()->Options() = TPLOptions{poShuffle, poContinuous};
  // The engine takes the display and the map view from the game (its host).
  Engine = new TTarvelEngine(this);
  Updater = std::make_unique<TUpdater>(WinCtrl.get(), Engine);
  MakeCustomGame();
}

void TTarvel3::ReadConfig() {
  ReadSettings();
  ReadDesktopSettings();
  if (Config) WarnMovesLeft = Config->ReadBool("Game", "WarnMovesLeft", true);
  if (Config && Computer) Computer->Shown = !SameText(Config->ReadString("Game", "ComputerMoves", "shown"), "instant");
}

void TTarvel3::WriteConfig() {
  WriteSettings();
  WriteDesktopSettings();
  if (Config) Config->WriteBool("Game", "WarnMovesLeft", WarnMovesLeft);
  if (Config && Computer) Config->WriteString("Game", "ComputerMoves", Computer->Shown ? "shown" : "instant");
}

void TTarvel3::SetState(int value) {
  TVGame::SetState(value);
  if (!WinCtrl) return;  // no layout was set up: nothing to show
  ShowDeskPictureFor(value);
  switch (value) {
    case kStateMainMenu:
      if (Custom) Custom->End();
      if (Engine != nullptr) Engine->Unload();
      ShowWindows({WinCtrl->WinMainMenu}, true);
      SelectMusic("PLY_MAINMENU");
      break;
    case kStateNewGame:
      ShowWindows({WinCtrl->WinNewGameMain}, false);
      break;
    case kStateInGame: {
      const bool custom = StartCustomGame && Custom;
      StartCustomGame = false;
      if (!StartEngine(custom)) return;
      if (Controller != nullptr) Controller->RefreshAll();
      ShowWindows({WinCtrl->WinMainView, WinCtrl->WinStatus1, WinCtrl->WinStatus2, WinCtrl->WinStatus3}, true);
      ArrangeStatusWindows(custom);
      AdaptLayout();
      SelectMusic("PLY_INGAME");
      if (custom) {
        ShowCustomStatus();
        Custom->AnnounceTurn();
      }
      break;
    }
    default:
      break;
  }
}

bool TTarvel3::StartEngine(bool custom) {
  if (Engine == nullptr) return true;  // the windows show over an empty map view
  try {
    if (custom) {
      if (!Saves || !Saves->ShowLoaded()) Custom->Begin(CustomSetup());
      if (Saves) Saves->GameShown();
    } else {
      Engine->Start();
    }
    return true;
  } catch (const std::exception& error) {
    // A picture library that cannot be read: the player is told and stays in the menus,
    // where the settings can still be saved by quitting.
    ShowMessageBox(error.what());
    SetState(kStateMainMenu);
    return false;
  }
}

void TTarvel3::ShowDeskPictureFor(int state) {
  auto* desk = dynamic_cast<TVGraphControl*>(WinCtrl->Desk);
  if (desk == nullptr || menu_desk_picture_.empty()) return;
  std::string picture = menu_desk_picture_;
  const TCustomDXImageList* images = Controller != nullptr ? Controller->ImageList() : nullptr;
  if (state == kStateInGame && images != nullptr && images->Find(menu_desk_picture_ + "InGame") != nullptr) {
    picture = menu_desk_picture_ + "InGame";
  }
  desk->BkgImage()->SetImagename(picture);
}

void TTarvel3::SelectMusic(const std::string& entryName) {
  if (TextList == nullptr || MIDIPlay == nullptr) return;
  const TTextCollectionItem* entry = TextList->Items().Find(entryName);
  if (entry == nullptr) return;
  MIDIPlay->PlayList()->LoadFromItem(entry, plMIDList, PlayMIDI);
}

void TTarvel3::ShowWindows(const std::vector<TVWinControl*>& windows, bool hideOthers) {
  TVGame::ShowWindows(windows, hideOthers);
  if (WinCtrl && WinCtrl->Desk != nullptr) WinCtrl->Desk->Show();
}

void TTarvel3::LookUpWindows(TWinCtrl& table, const TController& controller) {
  tarvel::LookUpWindows(table, controller);
}

void TTarvel3::AdaptLayout() {
  if (!WinCtrl) return;
  const TWinCtrl& w = *WinCtrl;
  const int width = GetScreenWidth();
  if (width >= 700 && width <= 850) {
    if (w.WinMainView != nullptr) w.WinMainView->SetBounds(0, 0, 600, 600);
    if (w.SdSurface != nullptr) w.SdSurface->SetBounds(10, 1, 576, 576);
  } else if (width >= 950 && width <= 1100) {
    if (w.WinMainView != nullptr) w.WinMainView->SetBounds(0, 0, 824, 768);
    if (w.SdSurface != nullptr) w.SdSurface->SetBounds(26, 14, 768, 720);
  }
  // The status windows, stacked from the top at their parent's right edge.
  int top = 0;
  for (TVWinControl* status : {w.WinStatus1, w.WinStatus2, w.WinStatus3}) {
    if (status == nullptr) continue;
    const TVControl* parent = status->Window();
    const int parentWidth = parent != nullptr ? parent->Width() : width;
    status->MoveTo(parentWidth - status->Width(), top);
    top += status->Height();
  }
  if (Updater) Updater->UpdateAll();
}

TColor TTarvel3::NextColor(TColor colour) { return NextPlayerColor(colour); }
TColor TTarvel3::PrevColor(TColor colour) { return PrevPlayerColor(colour); }

void TTarvel3::DrawCredits(TVSurfDrawer* drawer) {
  if (drawer == nullptr || drawer->Content() == nullptr) return;
  TDirectDrawSurface* surface = drawer->Content()->Surface();
  if (surface == nullptr) return;
  const TCustomDXImageList* images = Controller != nullptr ? Controller->ImageList() : nullptr;
  if (images != nullptr) {
    if (const TPictureCollectionItem* picture = credits_picture_.Find(images->Items(), "Quillon")) {
      credits_logo_.Draw(*picture, *surface, surface->ClientRect());
    }
  }
  if (Fire) Fire->Render(drawer->Content(), surface->ClientRect());
}

TPlayerInfo& TTarvel3::EditedPlayer() {
  EditPlayer = IntMax(1, IntMin(EditPlayer, static_cast<int32_t>(Players.size())));
  return Players[EditPlayer - 1];
}

std::string TTarvel3::ResolutionText() {
  return std::to_string(GetScreenWidth()) + "x" + std::to_string(GetScreenHeight()) + "x" +
         std::to_string(GetScreenBits());
}

IStatusUpdater* TTarvel3::EngineUpdater() const { return Updater.get(); }

TVGame* CreateTarvel3(TComponent* owner) { return CreateGame<TTarvel3>(owner); }

}  // namespace tarvel
