// The game's entry point: its command line, the folders of its data and settings, the
// application over the SDL window, the main window, the loop.
#include <SDL.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "app/quit_signals.h"
#include "app/startup.h"
#include "game/tarvel3.h"
#include "platform/backend/sdl/message_box_process.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/core/errors.h"
#include "platform/core/game_folders.h"
#include "platform/system/application.h"
#include "tarvel3_version.h"

namespace {

constexpr const char* kUsage = "Usage: tarvel3 [--help | --version]";
constexpr const char* kHelp =
    "\n"
    "Tarvel 3, a fantasy strategy game for one to five players. Without options it opens the\n"
    "game's window. Its data is found beside the program, else in ../share/tarvel3/; its\n"
    "settings are kept in CONFIG.INI beside the program, else in the player's configuration\n"
    "folder ($XDG_CONFIG_HOME/tarvel3, by default ~/.config/tarvel3).\n"
    "\n"
    "Options:\n"
    "  --help     print this text and exit\n"
    "  --version  print the release and exit\n"
    "\n"
    "The keys and files are described in the manual page tarvel3(6).\n";

// An argument as it may stand in a one-line message: control characters shown as '?'.
std::string Printable(std::string text) {
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return text;
}

// Answers the command line before anything else starts (no window, no data read): the exit
// status when the program is to end, -1 when the game is to start.
int AnswerCommandLine(int argc, char** argv) {
  if (argc < 2) return -1;
  bool help = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help") {
      help = true;
    } else if (arg != "--version") {
      std::fprintf(stderr, "tarvel3: unknown argument '%s'. %s\n", Printable(arg).c_str(), kUsage);
      return 2;
    }
  }
  if (help) {
    std::printf("%s\n%s", kUsage, kHelp);
  } else {
    std::fputs(tarvel::kTarvel3VersionLine, stdout);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tarvel;
  // Started again to show a message box (the text comes on standard input, not as arguments).
  if (IsMessageBoxProcess()) return RunMessageBoxProcess();
  if (const int status = AnswerCommandLine(argc, argv); status >= 0) return status;
  // The session's requests to end (SIGTERM, SIGINT, SIGHUP) reach the game as a close of its
  // window, so they quit as Exit does; SDL is not to turn some of them into its own events.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  CatchQuitSignals();
  try {
    auto backend = std::make_unique<TSdlBackend>();
    // A quit asked while a message box is up closes the box and goes on quitting.
    backend->SetQuitPending(QuitSignalled);
    const TGameFolders folders = LocateGameFolders(HostFolderFacts());
    if (!folders.Found) {
      backend->MessageBox(MissingDataText(folders), "TARVEL 3");
      return 1;
    }
    UseGameFolders(folders);
    StartApplication(std::move(backend), CreateTarvel3);
  } catch (const std::exception& error) {
    const int status = ReportFatalError(error);
    try {
      Application.DestroyForms();
    } catch (const std::exception&) {
      // The first error is the one the player is told about.
    }
    return status;
  }
  Application.AddIdleHandler([](bool&) {
    if (TakeQuitSignal()) Application.PostMessage(1, WM_CLOSE, kCloseForQuitSignal, 0);
  });
  return RunApplication();
}
