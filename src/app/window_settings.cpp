/*
 * Carries the window's scaling and size between the configuration and the backend. Reading starts
 * from the backend's current look and replaces only the parts the file gives in usable form, so
 * the rest stays as it was.
 */
#include "app/window_settings.h"

#include "platform/backend/backend.h"
#include "platform/core/inifile.h"

namespace tarvel {

namespace {

constexpr const char* kWindow = "Window";
constexpr int kMaxSide = 16384;

bool Plausible(int side) { return side > 0 && side <= kMaxSide; }

}  // namespace

void ReadWindowSettings(const TIniFile& config, IBackend& backend) {
  TWindowLook look = backend.WindowLook();
  if (auto mode = ScaleModeFromName(config.ReadString(kWindow, "Scaling", ""))) look.Scaling = *mode;
  const TSize window{config.ReadInteger(kWindow, "Width", 0), config.ReadInteger(kWindow, "Height", 0)};
  const TSize game{config.ReadInteger(kWindow, "GameWidth", 0), config.ReadInteger(kWindow, "GameHeight", 0)};
  // The four numbers count only together. If GameWidth is missing it reads as 0, and even a good
  // window size beside it is ignored.
  if (Plausible(window.cx) && Plausible(window.cy) && Plausible(game.cx) && Plausible(game.cy)) {
    look.PlayerWindow = window;
    look.PlayerClient = game;
  }
  backend.SetWindowLook(look);
}

void WriteWindowSettings(TIniFile& config, const IBackend& backend) {
  const TWindowLook look = backend.WindowLook();
  config.WriteString(kWindow, "Scaling", ScaleModeName(look.Scaling));
  // With no size set the keys are left untouched, so zeros never replace a size already in the
  // file.
  if (look.PlayerWindow.cx > 0 && look.PlayerWindow.cy > 0 && look.PlayerClient.cx > 0 && look.PlayerClient.cy > 0) {
    config.WriteInteger(kWindow, "Width", look.PlayerWindow.cx);
    config.WriteInteger(kWindow, "Height", look.PlayerWindow.cy);
    config.WriteInteger(kWindow, "GameWidth", look.PlayerClient.cx);
    config.WriteInteger(kWindow, "GameHeight", look.PlayerClient.cy);
  }
}

}  // namespace tarvel
