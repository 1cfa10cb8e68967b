#include "xvfb/x_client.h"

#include <dlfcn.h>
#include <poll.h>

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstring>
#include <vector>

namespace tarvel::test {

// The functions of libX11 that the client calls, looked up when it opens.
struct TXClient::TLib {
  void* handle = nullptr;
  Display* (*OpenDisplay)(const char*) = nullptr;
  int (*CloseDisplay)(Display*) = nullptr;
  Window (*RootOf)(Display*) = nullptr;
  Status (*QueryTree)(Display*, Window, Window*, Window*, Window**, unsigned int*) = nullptr;
  int (*Free)(void*) = nullptr;
  Status (*FetchName)(Display*, Window, char**) = nullptr;
  Status (*GetWindowAttributes)(Display*, Window, XWindowAttributes*) = nullptr;
  Bool (*TranslateCoordinates)(Display*, Window, Window, int, int, int*, int*, Window*) = nullptr;
  Atom (*InternAtom)(Display*, const char*, Bool) = nullptr;
  int (*GetWindowProperty)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                           unsigned long*, unsigned char**) = nullptr;
  Status (*SendEvent)(Display*, Window, Bool, long, XEvent*) = nullptr;
  int (*Sync)(Display*, Bool) = nullptr;
  int (*SelectInput)(Display*, Window, long) = nullptr;
  int (*Pending)(Display*) = nullptr;
  int (*NextEvent)(Display*, XEvent*) = nullptr;
  int (*ConnectionFd)(Display*) = nullptr;
  XErrorHandler (*SetErrorHandler)(XErrorHandler) = nullptr;
  int (*WarpPointer)(Display*, Window, Window, int, int, unsigned int, unsigned int, int, int) = nullptr;
  Bool (*QueryPointer)(Display*, Window, Window*, Window*, int*, int*, int*, int*, unsigned int*) = nullptr;
  int (*RaiseWindow)(Display*, Window) = nullptr;
  XImage* (*GetImage)(Display*, Drawable, int, int, unsigned int, unsigned int, unsigned long, int) = nullptr;
  KeySym (*StringToKeysym)(const char*) = nullptr;
  KeyCode (*KeysymToKeycode)(Display*, KeySym) = nullptr;
  int (*ResizeWindow)(Display*, Window, unsigned int, unsigned int) = nullptr;
  int (*DestroyWindow)(Display*, Window) = nullptr;

  // Open's early returns also end here, with a null handle if loading failed. Once the library is
  // closed the pointers above are dead, so the display must be closed first.
  ~TLib() {
    if (handle != nullptr) ::dlclose(handle);
  }

  // The cast takes its type from the member, so nothing checks the signature declared above
  // against the library; a wrong one compiles and fails only when called.
  template <class F>
  bool Load(F& function, const char* name) {
    function = reinterpret_cast<F>(::dlsym(handle, name));
    return function != nullptr;
  }
};

namespace {

// A window may go away between finding it and asking about it; the request then fails
// instead of ending the test program.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

// Returns null with the cause in reason when the library, a function or the server is missing; the
// local lib then unloads the library by itself.
std::unique_ptr<TXClient> TXClient::Open(std::string& reason, const std::string& displayName) {
  auto lib = std::make_unique<TLib>();
  lib->handle = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (lib->handle == nullptr) {
    reason = std::string("the X library cannot be loaded: ") + ::dlerror();
    return nullptr;
  }
  // The chain stops at the first missing name and leaves the later pointers null, which is why no
  // client may be built unless all is true.
  const bool all = lib->Load(lib->OpenDisplay, "XOpenDisplay") && lib->Load(lib->CloseDisplay, "XCloseDisplay") &&
                   lib->Load(lib->RootOf, "XDefaultRootWindow") &&
                   lib->Load(lib->QueryTree, "XQueryTree") && lib->Load(lib->Free, "XFree") &&
                   lib->Load(lib->FetchName, "XFetchName") &&
                   lib->Load(lib->GetWindowAttributes, "XGetWindowAttributes") &&
                   lib->Load(lib->TranslateCoordinates, "XTranslateCoordinates") &&
                   lib->Load(lib->InternAtom, "XInternAtom") &&
                   lib->Load(lib->GetWindowProperty, "XGetWindowProperty") &&
                   lib->Load(lib->SendEvent, "XSendEvent") && lib->Load(lib->Sync, "XSync") &&
                   lib->Load(lib->SelectInput, "XSelectInput") && lib->Load(lib->Pending, "XPending") &&
                   lib->Load(lib->NextEvent, "XNextEvent") &&
                   lib->Load(lib->ConnectionFd, "XConnectionNumber") &&
                   lib->Load(lib->SetErrorHandler, "XSetErrorHandler") &&
                   lib->Load(lib->WarpPointer, "XWarpPointer") && lib->Load(lib->QueryPointer, "XQueryPointer") &&
                   lib->Load(lib->RaiseWindow, "XRaiseWindow") && lib->Load(lib->GetImage, "XGetImage") &&
                   lib->Load(lib->StringToKeysym, "XStringToKeysym") &&
                   lib->Load(lib->KeysymToKeycode, "XKeysymToKeycode") &&
                   lib->Load(lib->ResizeWindow, "XResizeWindow") && lib->Load(lib->DestroyWindow, "XDestroyWindow");
  if (!all) {
    reason = "the X library lacks a function the tests need";
    return nullptr;
  }
  // A null name makes Xlib use the DISPLAY environment variable.
  Display* display = lib->OpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
  if (display == nullptr) {
    reason = "no X server answers at " + (displayName.empty() ? std::string("$DISPLAY") : displayName);
    return nullptr;
  }
  // Xlib keeps one error handler for the whole process, not one per display. Its default handler
  // ends the process on any failed request.
  lib->SetErrorHandler(&IgnoreErrors);
  // Every window that is mapped anywhere wakes the waits below.
  lib->SelectInput(display, lib->RootOf(display), SubstructureNotifyMask);
  return std::unique_ptr<TXClient>(new TXClient(std::move(lib), display));
}

TXClient::TXClient(std::unique_ptr<TLib> lib, void* display) : lib_(std::move(lib)), display_(display) {}

// The body runs before the members are destroyed, so XCloseDisplay is still loaded when called;
// lib_ unloads the library afterwards.
TXClient::~TXClient() { lib_->CloseDisplay(static_cast<Display*>(display_)); }

// The attributes give a position relative to the parent, which may be a window manager's frame, so
// the window's origin is translated to the root instead. A window at (4, 24) inside a borderless
// frame at (100, 50) gives Left 104 and Top 74. Empty if the window has gone.
std::optional<TXWindow> TXClient::Geometry(unsigned long window) {
  Display* d = static_cast<Display*>(display_);
  XWindowAttributes attributes{};
  if (lib_->GetWindowAttributes(d, window, &attributes) == 0) return std::nullopt;
  int left = 0;
  int top = 0;
  Window child = 0;
  if (!lib_->TranslateCoordinates(d, window, lib_->RootOf(d), 0, 0, &left, &top, &child)) {
    return std::nullopt;
  }
  return TXWindow{window, left, top, attributes.width, attributes.height};
}

// Walks the window tree with a stack and returns the first window whose title and process both
// match and which is viewable. A window without the process property keeps owner 0 and so does not
// match a real pid.
std::optional<TXWindow> TXClient::Find(const std::string& name, pid_t pid) {
  Display* d = static_cast<Display*>(display_);
  const Atom pidAtom = lib_->InternAtom(d, "_NET_WM_PID", False);
  // Top-level windows and, under a window manager, the windows inside its frames.
  std::vector<std::pair<Window, int>> pending{{lib_->RootOf(d), 0}};
  while (!pending.empty()) {
    const auto [parent, depth] = pending.back();
    pending.pop_back();
    Window root = 0;
    Window up = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // A window that vanished during the walk is skipped; the rest of the stack is still searched.
    if (lib_->QueryTree(d, parent, &root, &up, &children, &count) == 0) continue;
    // Copied and freed at once, so that the many exits from the loop below cannot leak Xlib's
    // array.
    std::vector<Window> list(children, children + count);
    if (children != nullptr) lib_->Free(children);
    for (Window w : list) {
      // The root has depth 0, its children 1 and theirs 2. Children of depth 2 are still examined
      // but not pushed, so the search reaches three levels below the root.
      if (depth < 2) pending.push_back({w, depth + 1});
      char* title = nullptr;
      if (lib_->FetchName(d, w, &title) == 0 || title == nullptr) continue;
      const bool named = name == title;
      lib_->Free(title);
      if (!named) continue;
      Atom type = 0;
      int format = 0;
      unsigned long items = 0;
      unsigned long after = 0;
      unsigned char* value = nullptr;
      long owner = 0;
      if (lib_->GetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &value) ==
              Success &&
          value != nullptr) {
        // Xlib hands out 32-bit property items as C longs, even where a long has 64 bits, so the
        // value must be read as a long.
        if (format == 32 && items == 1) owner = *reinterpret_cast<long*>(value);
        lib_->Free(value);
      }
      XWindowAttributes attributes{};
      if (owner != pid || lib_->GetWindowAttributes(d, w, &attributes) == 0) continue;
      // IsViewable means that the window and all its ancestors are mapped; a window mapped inside
      // a hidden frame does not count.
      if (attributes.map_state != IsViewable) continue;
      if (auto geometry = Geometry(w)) return geometry;
    }
  }
  return std::nullopt;
}

// Looks at least once, even with a zero timeout. Empty means that the time ran out or exitFd
// became readable; a negative exitFd leaves the process unwatched.
std::optional<TXWindow> TXClient::WaitForWindow(const std::string& name, pid_t pid, int exitFd,
                                                std::chrono::milliseconds timeout) {
  Display* d = static_cast<Display*>(display_);
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // The events only serve as a wake-up and are thrown away. Left unread, they would make the
    // poll below return at once each time.
    while (lib_->Pending(d) > 0) {
      XEvent event;
      lib_->NextEvent(d, &event);
    }
    if (auto window = Find(name, pid)) return window;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    // Wake for the server's next event, the process's end, or after a short while anyway:
    // a title or property set without a map event is found at the next look.
    pollfd fds[2] = {{lib_->ConnectionFd(d), POLLIN, 0}, {exitFd, POLLIN, 0}};
    // With 250 ms left this waits at most 100, with 40 left at most 40. The cap also covers events
    // that Find's own requests moved into Xlib's queue, where poll cannot see them.
    const int waitMs = static_cast<int>(std::min<long long>(left.count(), 100));
    ::poll(fds, exitFd >= 0 ? 2 : 1, waitMs);
    if (exitFd >= 0 && (fds[1].revents & POLLIN) != 0) return std::nullopt;
  }
}

// x and y count from the window's top left corner and are checked against the snapshot's size. The
// result is 0xRRGGBB, or empty if the point is outside or the server refuses the image.
std::optional<uint32_t> TXClient::PixelAt(const TXWindow& window, int x, int y) {
  if (x < 0 || y < 0 || x >= window.Width || y >= window.Height) return std::nullopt;
  Display* d = static_cast<Display*>(display_);
  XImage* image = lib_->GetImage(d, window.Id, x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return std::nullopt;
  std::optional<uint32_t> rgb;
  // The server's true-colour pixels; other visuals are not read.
  if (image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 &&
      image->blue_mask == 0xFF) {
    uint32_t value = 0;
    std::memcpy(&value, image->data, sizeof value);
    // The top byte carries no colour and is dropped: 0xFF102030 becomes 0x102030.
    rgb = value & 0xFFFFFF;
  }
  // XDestroyImage is a macro over this pointer, so there is no library function to look up. It
  // frees the pixel data too.
  image->f.destroy_image(image);
  return rgb;
}

// Checks only the root's direct children. With mine 0 no window is exempt, because no id equals 0
// and IsAncestor is false for it.
bool TXClient::OthersShown(unsigned long mine) {
  Display* d = static_cast<Display*>(display_);
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (lib_->QueryTree(d, lib_->RootOf(d), &root, &parent, &children, &count) == 0) return false;
  std::vector<Window> list(children, children + count);
  if (children != nullptr) lib_->Free(children);
  for (Window w : list) {
    XWindowAttributes attributes{};
    // Under a window manager the top-level window is the frame around mine, which must not count
    // as another window.
    if (w == mine || IsAncestor(w, mine)) continue;
    if (lib_->GetWindowAttributes(d, w, &attributes) != 0 && attributes.map_state == IsViewable) return true;
  }
  return false;
}

// Gives up silently after five seconds, so callers go on whether or not the other windows have
// gone.
void TXClient::WaitForOthers(unsigned long mine) {
  Display* d = static_cast<Display*>(display_);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (OthersShown(mine) && std::chrono::steady_clock::now() < deadline) {
    pollfd fd{lib_->ConnectionFd(d), POLLIN, 0};
    ::poll(&fd, 1, 20);
    while (lib_->Pending(d) > 0) {
      XEvent event;
      lib_->NextEvent(d, &event);
    }
  }
}

// Takes root coordinates. Passing 0 below means that any viewable top-level window holds the move
// back, for up to five seconds.
void TXClient::MovePointer(int x, int y) {
  Display* d = static_cast<Display*>(display_);
  WaitForOthers(0);
  lib_->WarpPointer(d, 0, lib_->RootOf(d), 0, 0, 0, 0, x, y);
  lib_->Sync(d, False);
}

// Only tells the window that it has the focus; the server's real input focus stays where it was.
void TXClient::Focus(const TXWindow& window) {
  Display* d = static_cast<Display*>(display_);
  XEvent event{};
  event.xfocus.type = FocusIn;
  event.xfocus.display = d;
  event.xfocus.window = window.Id;
  event.xfocus.mode = NotifyNormal;
  event.xfocus.detail = NotifyNonlinear;
  lib_->SendEvent(d, window.Id, False, FocusChangeMask, &event);
  lib_->Sync(d, False);
}

// x and y are relative to the window. False means that the pointer could not be brought over it
// within two seconds, and then no button event has been sent.
bool TXClient::Click(const TXWindow& window, int x, int y) {
  Display* d = static_cast<Display*>(display_);
  const Window root = lib_->RootOf(d);
  const int rootX = window.Left + x;
  const int rootY = window.Top + y;
  // The pointer itself moves there: the game follows the real pointer, not motion events
  // sent to it. Another program's window may lie over the point; raise ours and make sure.
  WaitForOthers(window.Id);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  bool over = false;
  while (!over && std::chrono::steady_clock::now() < deadline) {
    lib_->RaiseWindow(d, window.Id);
    // By way of a neighbouring pixel, so that the pointer moves even when it already lay
    // on the point.
    lib_->WarpPointer(d, 0, root, 0, 0, 0, 0, rootX + 1, rootY);
    lib_->WarpPointer(d, 0, root, 0, 0, 0, 0, rootX, rootY);
    lib_->Sync(d, False);
    Window rootBack = 0;
    Window top = 0;
    int px = 0;
    int py = 0;
    int wx = 0;
    int wy = 0;
    unsigned int mask = 0;
    // The top-level window under the pointer: ours, or under a window manager its frame.
    if (lib_->QueryPointer(d, root, &rootBack, &top, &px, &py, &wx, &wy, &mask) && px == rootX && py == rootY) {
      // The query is made on the root, so top is a direct child of the root, and a framed window
      // is recognised only through its ancestor.
      over = top == window.Id || IsAncestor(top, window.Id);
    }
    if (!over) {
      pollfd fd{lib_->ConnectionFd(d), POLLIN, 0};
      ::poll(&fd, 1, 20);
    }
  }
  if (!over) return false;

  for (const bool press : {true, false}) {
    XEvent button{};
    button.xbutton.type = press ? ButtonPress : ButtonRelease;
    button.xbutton.display = d;
    button.xbutton.window = window.Id;
    button.xbutton.root = root;
    button.xbutton.x = x;
    button.xbutton.y = y;
    button.xbutton.x_root = rootX;
    button.xbutton.y_root = rootY;
    // X reports the buttons held just before the event: none for the press, button 1 for the
    // release.
    button.xbutton.state = press ? 0 : Button1Mask;
    button.xbutton.button = Button1;
    button.xbutton.same_screen = True;
    // The event reaches only clients that selected this mask on the window; with propagation off
    // it does not pass on to a parent.
    lib_->SendEvent(d, window.Id, False, press ? ButtonPressMask : ButtonReleaseMask, &button);
  }
  lib_->Sync(d, False);
  return true;
}

// Asks the server for the root window's current size; {0, 0} if that fails.
std::pair<int, int> TXClient::ScreenSize() {
  Display* d = static_cast<Display*>(display_);
  XWindowAttributes attributes{};
  if (lib_->GetWindowAttributes(d, lib_->RootOf(d), &attributes) == 0) return {0, 0};
  return {attributes.width, attributes.height};
}

// Sends one half of a keystroke, so the caller pairs press and release. The state stays 0, so no
// modifier such as Shift is reported as held.
void TXClient::Key(const TXWindow& window, const std::string& keyName, bool press) {
  Display* d = static_cast<Display*>(display_);
  XEvent key{};
  key.xkey.type = press ? KeyPress : KeyRelease;
  key.xkey.display = d;
  key.xkey.window = window.Id;
  key.xkey.root = lib_->RootOf(d);
  // keyName is an X keysym name such as "Return". An unknown name gives keycode 0.
  key.xkey.keycode = lib_->KeysymToKeycode(d, lib_->StringToKeysym(keyName.c_str()));
  key.xkey.same_screen = True;
  lib_->SendEvent(d, window.Id, False, press ? KeyPressMask : KeyReleaseMask, &key);
  lib_->Sync(d, False);
}

// The TXWindow passed in keeps its old Width and Height, so PixelAt needs a new snapshot to reach
// the added area.
void TXClient::Resize(const TXWindow& window, int width, int height) {
  Display* d = static_cast<Display*>(display_);
  lib_->ResizeWindow(d, window.Id, static_cast<unsigned>(width), static_cast<unsigned>(height));
  lib_->Sync(d, False);
}

// Asks the program to close its window, as a window manager's close button does; the program
// decides what happens, unlike with Destroy.
void TXClient::Close(const TXWindow& window) {
  Display* d = static_cast<Display*>(display_);
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.display = d;
  close.xclient.window = window.Id;
  close.xclient.message_type = lib_->InternAtom(d, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(lib_->InternAtom(d, "WM_DELETE_WINDOW", False));
  close.xclient.data.l[1] = CurrentTime;
  // With an empty mask the server delivers the event to the client that created the window,
  // whatever events it selected.
  lib_->SendEvent(d, window.Id, False, NoEventMask, &close);
  lib_->Sync(d, False);
}

// Returns the size of the icon picture with the largest area, or {0, 0} if the window has no icon
// property.
std::pair<int, int> TXClient::IconSize(const TXWindow& window) {
  Display* d = static_cast<Display*>(display_);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* value = nullptr;
  std::pair<int, int> largest{0, 0};
  if (lib_->GetWindowProperty(d, window.Id, lib_->InternAtom(d, "_NET_WM_ICON", False), 0, 1 << 22, False,
                              XA_CARDINAL, &type, &format, &items, &after, &value) != Success ||
      value == nullptr) {
    return largest;
  }
  // Pictures one after another: width, height, then width * height pixels (longs).
  const long* data = reinterpret_cast<const long*>(value);
  // Two pictures of 16x16 and 32x32 start at 0 and 258 (2 + 256); the second ends at 1284 (258 + 2
  // + 1024), which equals items, and the loop stops.
  for (unsigned long i = 0; format == 32 && i + 2 <= items;) {
    const long w = data[i];
    const long h = data[i + 1];
    // A size that is not positive gives no usable step to the next picture, so the walk ends with
    // the largest found so far.
    if (w <= 0 || h <= 0) break;
    if (w * h > static_cast<long>(largest.first) * largest.second) largest = {static_cast<int>(w), static_cast<int>(h)};
    i += 2 + static_cast<unsigned long>(w * h);
  }
  lib_->Free(value);
  return largest;
}

namespace {

// The 32-bit items of a window's property of the type, at most count of them.
template <class TLibT>
std::vector<long> LongProperty(TLibT& lib, Display* d, Window window, const char* name, Atom type, long count) {
  Atom actual = 0;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* value = nullptr;
  std::vector<long> out;
  if (lib.GetWindowProperty(d, window, lib.InternAtom(d, name, False), 0, count, False, type, &actual, &format, &items,
                            &after, &value) != Success ||
      value == nullptr) {
    return out;
  }
  if (format == 32) out.assign(reinterpret_cast<const long*>(value), reinterpret_cast<const long*>(value) + items);
  lib.Free(value);
  return out;
}

}  // namespace

std::optional<std::array<int, 4>> TXClient::FrameExtents(const TXWindow& window) {
  const std::vector<long> extents =
      LongProperty(*lib_, static_cast<Display*>(display_), window.Id, "_NET_FRAME_EXTENTS", XA_CARDINAL, 4);
  if (extents.size() != 4) return std::nullopt;
  return std::array<int, 4>{static_cast<int>(extents[0]), static_cast<int>(extents[1]), static_cast<int>(extents[2]),
                            static_cast<int>(extents[3])};
}

bool TXClient::WindowManagerRuns() {
  Display* d = static_cast<Display*>(display_);
  return !LongProperty(*lib_, d, lib_->RootOf(d), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 1).empty();
}

// Has the server remove the window and its subwindows without asking the program that owns it.
void TXClient::Destroy(const TXWindow& window) {
  Display* d = static_cast<Display*>(display_);
  lib_->DestroyWindow(d, window.Id);
  lib_->Sync(d, False);
}

// Climbs from window through its parents. A window is not its own ancestor, but the root counts,
// since the parent is compared before the loop stops there. False if a window on the way has gone.
bool TXClient::IsAncestor(unsigned long ancestor, unsigned long window) {
  Display* d = static_cast<Display*>(display_);
  for (Window w = window; w != 0 && w != lib_->RootOf(d);) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (lib_->QueryTree(d, w, &root, &parent, &children, &count) == 0) return false;
    if (children != nullptr) lib_->Free(children);
    if (parent == ancestor) return true;
    w = parent;
  }
  return false;
}

}  // namespace tarvel::test
