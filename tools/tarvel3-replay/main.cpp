// tarvel3-replay: runs the real game on the headless platform (no window, no sound device,
// a virtual cursor, keyboard and clock) and drives it from a script.
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/startup.h"
#include "game/tarvel3.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/core/game_folders.h"
#include "platform/core/path.h"
#include "platform/core/strings.h"
#include "platform/system/application.h"
#include "replay.h"
#include "tarvel3_version.h"

namespace {

constexpr const char* kUsage =
    "usage: tarvel3-replay [--root DIR] [--heap] SCRIPT\n"
    "       tarvel3-replay --help | --version\n"
    "\n"
    "Runs the game headless from DIR (its DATA/ and CONFIG.INI; without it, as the game finds\n"
    "them: beside this program, else ../share/tarvel3/ and the player's configuration folder)\n"
    "and executes SCRIPT, one command a line ('#' starts a comment):\n"
    "  move X Y                 cursor to display client coordinates, WM_MOUSEMOVE\n"
    "  down|up left|right       a button message at the cursor\n"
    "  click X Y                move, down left, up left\n"
    "  click-control WIN CTRL   click the visible part of a control ('-': the window's free area)\n"
    "  key|keydown|keyup NAME   VK_RETURN, VK_LEFT, A, 7, F1 or a decimal code\n"
    "  type TEXT                a key for each letter, digit and space (dispatched one by one)\n"
    "  text STRING              the window system's text input of STRING (UTF-8); a keydown\n"
    "                           right before it is that text's keystroke and types nothing itself\n"
    "  wheel N                  N notches of the wheel at the cursor, positive away from the user\n"
    "  frames N                 N passes of the message loop, one frame each\n"
    "  wait MS                  advance the virtual clock\n"
    "  activate|deactivate      the application gains or loses the focus\n"
    "  close                    the window's close button (WM_CLOSE)\n"
    "  quit-signal              a quit signal (SIGTERM, the end of the session)\n"
    "  desktop-bits 16|32       the virtual desktop's colour depth from now on\n"
    "  screenshot FILE.png      the front buffer as PNG\n"
    "  state FILE.json|-        the state JSON\n"
    "  expect PATH VALUE        the state's value at PATH must equal the JSON VALUE; on arrays a\n"
    "                           step is an index or an element's name\n"
    "With --heap a state also gives heapBytes: the heap in use as the allocator counts it,\n"
    "which differs from run to run.\n"
    "Exit status: 0, 1 for a failed expect or a script error, 2 when the game could not start.\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace tarvel;
  std::string root;
  std::string scriptPath;
  bool heap = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--version") {
      std::fputs(kTarvel3VersionLine, stdout);
      return 0;
    }
    if (arg == "--root" && i + 1 < argc) {
      root = argv[++i];
    } else if (arg == "--heap") {
      heap = true;
    } else if (scriptPath.empty() && (arg.empty() || arg[0] != '-')) {
      scriptPath = arg;
    } else {
      std::fputs(kUsage, stderr);
      return 1;
    }
  }
  if (scriptPath.empty()) {
    std::fputs(kUsage, stderr);
    return 1;
  }
  std::ifstream script(scriptPath, std::ios::binary);
  if (!script) {
    std::fprintf(stderr, "Cannot open file %s\n", scriptPath.c_str());
    return 1;
  }
  if (!root.empty()) {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::absolute(root, ec);
    if (ec || !std::filesystem::is_directory(folder)) {
      std::fprintf(stderr, "No folder %s\n", root.c_str());
      return 2;
    }
    SetProgramFolder(folder.lexically_normal().string());
  } else {
    // As the game finds them: beside this program, else installed with the player's folder.
    const TGameFolders folders = LocateGameFolders(HostFolderFacts());
    if (!folders.Found) {
      std::fprintf(stderr, "%s\n", MissingDataText(folders).c_str());
      return 2;
    }
    UseGameFolders(folders);
  }

  auto owned = std::make_unique<THeadlessBackend>();
  THeadlessBackend& backend = *owned;
  try {
    StartApplication(std::move(owned), CreateTarvel3);
  } catch (const std::exception& error) {
    // The backend writes the message box to standard error.
    ReportFatalError(error);
    try {
      Application.DestroyForms();
    } catch (const std::exception&) {
      // The first error is the one reported.
    }
    return 2;
  }

  TReplay replay(backend, std::filesystem::path(scriptPath).filename().string());
  if (heap) replay.ReportHeap();
  int status = replay.Run(script);
  // The game is destroyed without Quit (unless it quit itself).
  try {
    Application.DestroyForms();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", Win1250ToUtf8(error.what()).c_str());
    status = 1;
  }
  return status;
}
