// Where the game's data and its settings are. The data folder holds DATA/: the program's own
// folder when DATA/ lies beside the program (a build or an unpacked copy), else the
// installed ../share/tarvel3/ relative to it. The settings (CONFIG.INI, and the Screenshots
// folder beside it) go beside the program when the data is there and the folder can be
// written, else to the player's configuration folder, $XDG_CONFIG_HOME/tarvel3 (by default
// ~/.config/tarvel3), made when first written. Saved games go to Saves/ beside CONFIG.INI when
// that lies beside the program, else to the player's data folder, $XDG_DATA_HOME/tarvel3/saves
// (by default ~/.local/share/tarvel3/saves), likewise made when first written.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tarvel {

// What the lookup looks at; HostFolderFacts() takes it from this process and file system.
struct TFolderFacts {
  std::string ProgramDir;     // the executable's folder
  std::string XdgConfigHome;  // $XDG_CONFIG_HOME, empty when unset
  std::string XdgDataHome;    // $XDG_DATA_HOME, empty when unset
  std::string Home;           // $HOME (or the password database's), empty when unknown
  std::function<bool(const std::string&)> HasDataFolder;  // folder holds DATA/ (any case)
  std::function<bool(const std::string&)> IsWritable;
};
TFolderFacts HostFolderFacts();

struct TGameFolders {
  bool Found = false;             // a data folder was found
  std::string Data;               // where DATA/ is (the system's program folder)
  std::string Settings;           // where CONFIG.INI is
  std::string Saves;              // where the saved games are
  std::vector<std::string> LookedIn;  // the folders tried for DATA/, in order
};

// The folders for the facts; without a data folder, Found is false and LookedIn says where
// it was looked for.
TGameFolders LocateGameFolders(const TFolderFacts& facts);
// The player's configuration folder of the game: $XDG_CONFIG_HOME/tarvel3 when that is an
// absolute path, else HOME/.config/tarvel3; empty when neither is known.
std::string PlayerSettingsFolder(const TFolderFacts& facts);
// The player's folder of saved games: $XDG_DATA_HOME/tarvel3/saves when that is an absolute
// path, else HOME/.local/share/tarvel3/saves; empty when neither is known.
std::string PlayerSavesFolder(const TFolderFacts& facts);
// "Cannot find the game's data (DATA) in A or B".
std::string MissingDataText(const TGameFolders& folders);

// The folder CONFIG.INI is kept in, without a trailing separator: the program folder unless
// SetSettingsFolder chose another.
std::string SettingsFolder();
void SetSettingsFolder(const std::string& folder);
// The folder the saved games are kept in, without a trailing separator: Saves/ in the
// settings folder unless SetSavesFolder chose another.
std::string SavesFolder();
void SetSavesFolder(const std::string& folder);
// Takes found folders as the program's: SetProgramFolder(Data), SetSettingsFolder(Settings),
// SetSavesFolder(Saves).
void UseGameFolders(const TGameFolders& folders);

// The configuration file that the settings of the file at hostPath are kept in, read from
// and written to alike: hostPath itself when it can be written there (a regular file that
// may be written, or none in a folder that may be written), else CONFIG.INI in
// playerFolder (unless that is empty or the same folder). A file that stands in the way is
// never replaced: a read-only one seeds the player's file until that exists.
struct TSettingsFile {
  std::string Path;  // the file in use
  std::string Seed;  // what is read while Path does not exist yet; empty for nothing
  std::string Note;  // why the file beside the program is not used; empty when it is
};
TSettingsFile ChooseSettingsFile(const std::string& hostPath, const std::string& playerFolder);

// Makes folder and its missing parents; false when it cannot.
bool MakeFolders(const std::string& folder);

}  // namespace tarvel
