#include "platform/core/game_folders.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "platform/core/path.h"

namespace tarvel {

namespace {

struct TSettingsState {
  std::mutex mutex;
  std::string folder;  // empty: the program folder
  std::string saves;   // empty: Saves/ in the settings folder
};

TSettingsState& SettingsState() {
  // Built on first use, so it is ready even for a call made during static initialization.
  static TSettingsState state;
  return state;
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The data may sit in "data/" as well as "DATA/": system names match without regard to case.
bool HostHasDataFolder(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return false;
  bool found = false;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    // Or-ing 32 lowers an ASCII capital: 'D' (68) becomes 'd' (100). A plain file of that name
    // does not count, and the scan goes on.
    if (name.size() == 4 && (name[0] | 32) == 'd' && (name[1] | 32) == 'a' && (name[2] | 32) == 't' &&
        (name[3] | 32) == 'a' && IsDirectory(folder + "/" + name)) {
      found = true;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

std::string Normal(const std::string& path) {
  // Works on the text alone, without resolving symbolic links: "/opt/bin/../share/tarvel3" becomes
  // "/opt/share/tarvel3". A lone "/" is kept.
  std::string s = std::filesystem::path(path).lexically_normal().string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

}  // namespace

TFolderFacts HostFolderFacts() {
  TFolderFacts facts;
  const std::string exe = ExecutablePath();
  const size_t slash = exe.rfind('/');
  facts.ProgramDir = slash == std::string::npos ? std::string(".") : exe.substr(0, slash == 0 ? 1 : slash);
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME")) facts.XdgConfigHome = xdg;
  if (const char* xdg = std::getenv("XDG_DATA_HOME")) facts.XdgDataHome = xdg;
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    facts.Home = home;
  } else if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) {
    facts.Home = pw->pw_dir;
  }
  facts.HasDataFolder = HostHasDataFolder;
  facts.IsWritable = [](const std::string& folder) { return ::access(folder.c_str(), W_OK) == 0; };
  return facts;
}

std::string PlayerSettingsFolder(const TFolderFacts& facts) {
  // Only an absolute XDG_CONFIG_HOME counts; a relative one is to be ignored.
  if (!facts.XdgConfigHome.empty() && facts.XdgConfigHome[0] == '/') return Normal(facts.XdgConfigHome + "/tarvel3");
  if (!facts.Home.empty()) return Normal(facts.Home + "/.config/tarvel3");
  // Empty means no player folder is known; LocateGameFolders then keeps the settings with the
  // data.
  return std::string();
}

std::string PlayerSavesFolder(const TFolderFacts& facts) {
  if (!facts.XdgDataHome.empty() && facts.XdgDataHome[0] == '/') return Normal(facts.XdgDataHome + "/tarvel3/saves");
  if (!facts.Home.empty()) return Normal(facts.Home + "/.local/share/tarvel3/saves");
  return std::string();
}

TGameFolders LocateGameFolders(const TFolderFacts& facts) {
  TGameFolders folders;
  const std::string beside = Normal(facts.ProgramDir);
  const std::string installed = Normal(facts.ProgramDir + "/../share/tarvel3");
  folders.LookedIn = {beside, installed};
  const std::string player = PlayerSettingsFolder(facts);
  if (facts.HasDataFolder && facts.HasDataFolder(beside)) {
    folders.Found = true;
    folders.Data = beside;
    const bool writable = facts.IsWritable && facts.IsWritable(beside);
    folders.Settings = writable || player.empty() ? beside : player;
  } else if (facts.HasDataFolder && facts.HasDataFolder(installed)) {
    folders.Found = true;
    folders.Data = installed;
    folders.Settings = player.empty() ? installed : player;
  }
  if (folders.Found) {
    // Beside the program, the saves sit beside its CONFIG.INI; a player's settings folder has
    // the player's data folder for them.
    const std::string playerSaves = PlayerSavesFolder(facts);
    folders.Saves = folders.Settings == beside || playerSaves.empty() ? folders.Settings + "/Saves" : playerSaves;
  }
  return folders;
}

std::string MissingDataText(const TGameFolders& folders) {
  std::string text = "Cannot find the game's data (DATA) in ";
  for (size_t i = 0; i < folders.LookedIn.size(); ++i) {
    // Two folders read "A or B", three would read "A, B or C".
    if (i > 0) text += i + 1 == folders.LookedIn.size() ? " or " : ", ";
    text += folders.LookedIn[i];
  }
  return text;
}

std::string SettingsFolder() {
  TSettingsState& state = SettingsState();
  {
    // The inner block releases the lock before ProgramFolder is called.
    std::lock_guard lock(state.mutex);
    if (!state.folder.empty()) return state.folder;
  }
  return ProgramFolder();
}

void SetSettingsFolder(const std::string& folder) {
  TSettingsState& state = SettingsState();
  std::lock_guard lock(state.mutex);
  // Empty is stored as it is, since it makes SettingsFolder fall back to the program folder.
  state.folder = folder.empty() ? std::string() : Normal(folder);
}

std::string SavesFolder() {
  TSettingsState& state = SettingsState();
  {
    std::lock_guard lock(state.mutex);
    if (!state.saves.empty()) return state.saves;
  }
  return SettingsFolder() + "/Saves";
}

void SetSavesFolder(const std::string& folder) {
  TSettingsState& state = SettingsState();
  std::lock_guard lock(state.mutex);
  state.saves = folder.empty() ? std::string() : Normal(folder);
}

void UseGameFolders(const TGameFolders& folders) {
  SetProgramFolder(folders.Data);
  SetSettingsFolder(folders.Settings);
  SetSavesFolder(folders.Saves);
}

namespace {

enum class TFileState { fsMissing, fsWritable, fsReadOnly, fsNotAFile };

TFileState StateOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return TFileState::fsMissing;
  if (!S_ISREG(info.st_mode)) return TFileState::fsNotAFile;
  // A file without any write permission is read-only for everyone, whoever may override it;
  // an immutable one refuses even then.
  if ((info.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0) return TFileState::fsReadOnly;
  return TFileState::fsWritable;
}

}  // namespace

TSettingsFile ChooseSettingsFile(const std::string& hostPath, const std::string& playerFolder) {
  TSettingsFile chosen;
  chosen.Path = hostPath;
  const size_t slash = hostPath.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : hostPath.substr(0, slash == 0 ? 1 : slash);
  const std::string player = playerFolder.empty() ? std::string() : Normal(playerFolder);
  if (player.empty() || player == Normal(folder)) return chosen;
  const TFileState state = StateOf(hostPath);
  const bool folderWritable = ::access(folder.c_str(), W_OK) == 0;
  // The file is replaced through a new file beside it: its folder must take one.
  if (folderWritable && (state == TFileState::fsWritable || state == TFileState::fsMissing)) return chosen;
  chosen.Path = player + "/CONFIG.INI";
  if (state == TFileState::fsReadOnly || state == TFileState::fsWritable) chosen.Seed = hostPath;
  chosen.Note = "CONFIG.INI: " + hostPath +
                (state == TFileState::fsNotAFile ? " is not a regular file and cannot be read"
                 : state == TFileState::fsMissing ? " cannot be made"
                                                  : " cannot be written") +
                "; the settings are kept in " + chosen.Path;
  return chosen;
}

bool MakeFolders(const std::string& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // create_directories also returns false for a folder that already exists, so the result comes
  // from looking at the folder itself.
  return IsDirectory(folder);
}

}  // namespace tarvel
