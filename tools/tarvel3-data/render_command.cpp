// render: a window of a layout as the player sees it, painted on the headless display.
#include <dirent.h>

#include <algorithm>
#include <iostream>

#include "commands.h"
#include "controller/controller.h"
#include "controls/ctrl_list.h"
#include "controls/vdesktop.h"
#include "controls/vwin_control.h"
#include "layout_host.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/core/errors.h"
#include "platform/core/path.h"
#include "platform/core/strings.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/png.h"
#include "platform/system/display.h"
#include "tool_files.h"

namespace tarvel {

namespace {

struct TRenderSize {
  int Width = 800;
  int Height = 600;
  int Bits = 32;
};

// The largest display side the tool renders; beyond it a typing error costs gigabytes.
constexpr int kMaxDisplaySide = 8192;

TRenderSize ParseSize(const std::string& text) {
  TRenderSize size;
  if (text.empty()) return size;
  const size_t x1 = text.find('x');
  const size_t x2 = x1 == std::string::npos ? std::string::npos : text.find('x', x1 + 1);
  int32_t w = 0;
  int32_t h = 0;
  int32_t b = 0;
  const bool ok = x2 != std::string::npos && TryStrToInt(text.substr(0, x1), w) &&
                  TryStrToInt(text.substr(x1 + 1, x2 - x1 - 1), h) && TryStrToInt(text.substr(x2 + 1), b) && w > 0 &&
                  h > 0 && w <= kMaxDisplaySide && h <= kMaxDisplaySide && (b == 16 || b == 32);
  if (!ok) throw Exception("Invalid size " + text + " (expected WIDTHxHEIGHTxBITS, for example 800x600x32; BITS 16 or 32)");
  size.Width = w;
  size.Height = h;
  size.Bits = b;
  return size;
}

// TrueType files beside the layout, in name order: the game adds its font from its data
// folder before it loads the layout.
void AddFontsBeside(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  std::vector<std::string> fonts;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (LowerExtension(name) == ".ttf") fonts.push_back(folder + "/" + name);
  }
  ::closedir(dir);
  std::sort(fonts.begin(), fonts.end());
  for (const std::string& font : fonts) AddFontResourceA(font);
}

// Loads the layout afresh, shows DESK and the window at index, paints one frame and saves
// the front buffer. A fresh load for each picture makes it the same whichever windows were
// drawn before.
void RenderWindowAt(const std::string& layout, int index, const TRenderSize& size, const std::string& png) {
  THeadlessSession session;
  session.Backend().SetClientSize(size.Width, size.Height);
  session.Backend().SetDesktopBitCount(size.Bits);
  TLayoutHost host(true);
  TController& controller = host.Controller();
  controller.LoadLayout(layout);
  host.Display()->Initialize();
  TVWinControl* window = controller.WindowList()->Items(index);
  controller.HideAll();
  if (TVWinControl* desk = controller.FindWindow("DESK")) {
    // The game lays its desktop window over the whole display whenever the display's size is
    // set; a render shows it the same way.
    desk->SetPlacement(controller.Desktop()->GetPlacement());
    desk->Show();
  }
  window->Show();
  controller.PaintAll();
  host.Display()->Flip();
  SavePNG(session.Backend().FrontBuffer(), png);
}

// The names of the layout's windows in file order.
std::vector<std::string> WindowNames(const std::string& layout) {
  THeadlessSession session;
  TLayoutHost host;
  host.Read(ReadWholeFile(layout));
  std::vector<std::string> names;
  const TWinList* windows = host.Controller().WindowList();
  for (int i = 0; i < windows->Count(); ++i) names.push_back(windows->Items(i)->Name());
  return names;
}

}  // namespace

void RunRender(const TArguments& args) {
  RequireOutput(args);
  if (args.All ? args.Files.size() != 1 : args.Files.size() != 2)
    throw Exception("Usage: render LAYOUT.VWP WINDOW -o FILE.png, or render LAYOUT.VWP --all -o DIR (see --help)");
  const TRenderSize size = ParseSize(args.Size);
  RequireReadableFile(args.Files[0]);
  const std::string layout = AbsolutePath(args.Files[0]);
  const std::string dataFolder = FolderOf(layout);
  // The layout's folder is where the game keeps its data; the program sits one above it.
  SetProgramFolder(FolderOf(dataFolder).empty() ? dataFolder : FolderOf(dataFolder));
  AddFontsBeside(dataFolder);

  const std::vector<std::string> names = WindowNames(layout);
  if (!args.All) {
    const std::string wanted = Utf8ToWin1250(args.Files[1]);
    const auto found = std::find_if(names.begin(), names.end(), [&](const std::string& n) { return SameText(n, wanted); });
    if (found == names.end()) throw Exception("Window " + args.Files[1] + " not found in " + args.Files[0]);
    RenderWindowAt(layout, static_cast<int>(found - names.begin()), size, AbsolutePath(args.Output));
    return;
  }
  const std::string folder = AbsolutePath(args.Output);
  MakeFolders(folder);
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string file = names[i].empty() ? "window" + std::to_string(i) : Win1250ToUtf8(names[i]);
    RenderWindowAt(layout, static_cast<int>(i), size, folder + "/" + file + ".png");
  }
}

}  // namespace tarvel
