// The window's own settings, kept in CONFIG.INI's section "Window" beside the game's:
//   Scaling     "smooth" (the default) or "integer"
//   Width, Height          a window size the player gave ...
//   GameWidth, GameHeight  ... while the game ran at this resolution
// A size the player gave is used again at the next start while the resolution is the same.
#pragma once

namespace tarvel {

class IBackend;
class TIniFile;

// Hands the backend what the file says; values that cannot be read leave the defaults.
void ReadWindowSettings(const TIniFile& config, IBackend& backend);
// Writes the backend's scaling and, when the player gave the window a size, that size.
void WriteWindowSettings(TIniFile& config, const IBackend& backend);

}  // namespace tarvel
