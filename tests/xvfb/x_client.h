// A connection to an X server ($DISPLAY unless named) for tests that drive the real game: finds the
// game's window and sends it pointer and focus events. The X library is loaded when the
// connection opens (the test program is not linked against it), so a machine without it
// only skips these tests. A click moves the real pointer (the game follows the pointer, not
// motion events sent to it) and sends the button events to the game's window itself. The
// pointer moves only once no other program shows a window (for five seconds at most), so
// that programs testing their own windows on the same display get no motion from it.
#pragma once

#include <sys/types.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace tarvel::test {

struct TXWindow {
  unsigned long Id = 0;
  int Left = 0;  // the client area's origin on the screen
  int Top = 0;
  int Width = 0;  // the client area's size
  int Height = 0;
};

class TXClient {
 public:
  // A connection to the server of display (":N"; $DISPLAY's when empty), or nullptr with
  // reason set when there is no X library or no server.
  static std::unique_ptr<TXClient> Open(std::string& reason, const std::string& display = "");
  ~TXClient();
  TXClient(const TXClient&) = delete;
  TXClient& operator=(const TXClient&) = delete;

  // The mapped window named name that the process pid made (its _NET_WM_PID), waiting up to
  // timeout for it to appear; nullopt when it has not, or as soon as exitFd (a process
  // descriptor, -1 for none) reports that the process has ended.
  std::optional<TXWindow> WaitForWindow(const std::string& name, pid_t pid, int exitFd,
                                        std::chrono::milliseconds timeout);
  // The window's geometry now; nullopt when it is gone.
  std::optional<TXWindow> Geometry(unsigned long window);

  // The colour ($RRGGBB) of the window's client pixel (x, y) as it is on the screen; nullopt
  // outside the window or on a screen that is not true-colour.
  std::optional<uint32_t> PixelAt(const TXWindow& window, int x, int y);

  // Moves the pointer to (x, y) of the screen.
  void MovePointer(int x, int y);

  // Tells the window that it has the input focus, as a window manager's focus change does.
  void Focus(const TXWindow& window);
  // Raises the window, moves the pointer to (x, y) of its client area and presses and
  // releases the left button there. False when for two seconds another window kept lying
  // over that point.
  bool Click(const TXWindow& window, int x, int y);

  // The root window's size: the screen's.
  std::pair<int, int> ScreenSize();
  // Presses (or releases) the key of an X key name ("F11", "Return", "Alt_L") in the window.
  void Key(const TXWindow& window, const std::string& keyName, bool press);
  // Resizes the window as a player dragging its edge would.
  void Resize(const TXWindow& window, int width, int height);
  // Asks the window to close, as a window manager's close button does (WM_DELETE_WINDOW).
  void Close(const TXWindow& window);
  // The width and height of the largest picture in the window's icon (_NET_WM_ICON); {0, 0}
  // without one.
  std::pair<int, int> IconSize(const TXWindow& window);
  // Destroys the window from outside, as a forced close does.
  void Destroy(const TXWindow& window);
  // The frame a window manager drew around the window (_NET_FRAME_EXTENTS): left, right, top
  // and bottom in pixels; nullopt while no window manager has said.
  std::optional<std::array<int, 4>> FrameExtents(const TXWindow& window);
  // A window manager runs on the server (it has announced itself on the root window).
  bool WindowManagerRuns();

 private:
  struct TLib;
  TXClient(std::unique_ptr<TLib> lib, void* display);
  std::optional<TXWindow> Find(const std::string& name, pid_t pid);
  bool IsAncestor(unsigned long ancestor, unsigned long window);
  // Some mapped top-level window other than mine (and the frame around it) exists.
  bool OthersShown(unsigned long mine);
  void WaitForOthers(unsigned long mine);

  std::unique_ptr<TLib> lib_;
  void* display_;  // Display*
};

}  // namespace tarvel::test
