// The framework's additions for a desktop game: the window's settings and the music volume
// in CONFIG.INI, the full-screen and screenshot keys, and a quit that always quits.
#include <cstdio>
#include <ctime>
#include <exception>
#include <filesystem>

#include "app/screenshot.h"
#include "app/vgame.h"
#include "app/window_settings.h"
#include "controller/controller.h"
#include "music/midplay.h"
#include "platform/core/game_folders.h"
#include "platform/core/inifile.h"
#include "platform/core/path.h"
#include "platform/core/strings.h"
#include "platform/system/application.h"

namespace tarvel {

namespace {

constexpr const char* kMIDI = "MIDI";

std::string FolderOf(const std::string& hostPath) {
  const size_t slash = hostPath.rfind('/');
  return slash == std::string::npos ? std::string(".") : hostPath.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace

void TVGame::ReadDesktopSettings() {
  if (!Config) return;
  if (IBackend* backend = Application.Backend()) ReadWindowSettings(*Config, *backend);
  SetMusicVolume(Config->ReadInteger(kMIDI, "Volume", MusicVolume));
}

void TVGame::WriteDesktopSettings() {
  if (!Config) return;
  if (IBackend* backend = Application.Backend()) WriteWindowSettings(*Config, *backend);
  Config->WriteInteger(kMIDI, "Volume", MusicVolume);
}

void TVGame::SetMusicVolume(int percent) {
  MusicVolume = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
  if (MIDIPlay != nullptr) MIDIPlay->SetVolume(MusicVolume);
}

void TVGame::ToggleFullScreen() { SetFullScreen(!FullScreen); }

std::string TVGame::SaveScreenshot() {
  if (Draw == nullptr || !Draw->CanDraw() || Draw->Surface() == nullptr) return std::string();
  const std::string folder = FolderOf(Config ? Config->HostPath() : SettingsFolder() + "/CONFIG.INI") + "/Screenshots";
  // The picture of the game, without the notice of an earlier shot over it.
  if (notice_.Shown() && Controller != nullptr) {
    Controller->Damage(notice_.Box());
    Controller->PaintAll();
  }
  try {
    const std::string path = tarvel::SaveScreenshot(*Draw->Surface(), folder, std::time(nullptr));
    ShowNotice("Screenshot saved: " + path.substr(path.rfind('/') + 1));
    return path;
  } catch (const std::exception& error) {
    // A failed screenshot is no reason to stop playing: the player is told on screen.
    const std::string text = std::string("Screenshot not saved: ") + error.what();
    std::fprintf(stderr, "%s\n", Win1250ToUtf8(text).c_str());
    ShowNotice(text);
    return std::string();
  }
}

void TVGame::OpenConfig() {
  const TSettingsFile chosen = ChooseSettingsFile(ResolvePath(ConfigFile), PlayerSettingsFolder(HostFolderFacts()));
  if (!chosen.Note.empty()) {
    std::fprintf(stderr, "%s\n", Win1250ToUtf8(chosen.Note).c_str());
    ConfigFile = chosen.Path;
    SetSettingsFolder(FolderOf(chosen.Path));
  }
  Config = std::make_unique<TIniFile>(ConfigFile);
  Config->SetSeedFile(chosen.Seed);
}

void TVGame::WriteConfigOnce() {
  if (!Config) {
    WriteConfig();
    return;
  }
  Config->BeginUpdate();
  try {
    WriteConfig();
  } catch (...) {
    Config->CancelUpdate();
    throw;
  }
  Config->EndUpdate();
}

void TVGame::WriteConfigForQuit() {
  std::string failure;
  try {
    // The player's configuration folder is made when the settings are first written.
    if (Config) MakeFolders(FolderOf(Config->HostPath()));
    WriteConfigOnce();
    return;
  } catch (const std::exception& error) {
    failure = error.what();
  }
  const std::string failedPath = Config ? Config->HostPath() : std::string();
  const std::string player = PlayerSettingsFolder(HostFolderFacts());
  std::string message = failure;
  if (!player.empty() && player != FolderOf(failedPath) && MakeFolders(player)) {
    const std::string target = player + "/CONFIG.INI";
    try {
      // The player's copy starts from the file the game read, so nothing of it is lost.
      auto config = std::make_unique<TIniFile>(target);
      if (!failedPath.empty()) config->SetSeedFile(failedPath);
      ConfigFile = target;
      Config = std::move(config);
      WriteConfigOnce();
      SetSettingsFolder(player);
      message += "\nThe settings are kept in " + target + " instead.";
    } catch (const std::exception& error) {
      message += std::string("\n") + error.what();
    }
  }
  Application.MessageBox(message, "TARVEL 3");
}

}  // namespace tarvel
