#include "replay.h"

#include <cctype>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "app/mainform.h"
#include "app/quit_signals.h"
#include "controller/controller.h"
#include "controls/ctrl_list.h"
#include "controls/vwin_control.h"
#include "game/tarvel3.h"
#include "json_path.h"
#include "key_names.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/messages.h"
#include "platform/core/strings.h"
#include "platform/gfx/png.h"
#include "platform/system/application.h"
#include "platform/system/display.h"

namespace tarvel {

namespace {

using json = nlohmann::ordered_json;

// Every script error raised here reaches the handler in Run, so helpers need no error results.
// Being noreturn also lets IntArg end without a return value.
[[noreturn]] void Fail(const std::string& text) { throw TReplayFailure{text}; }

// The whole word must be a number: stoi alone would read "12px" as 12. A sign is accepted, so
// "wheel -3" works, and a value outside the int range gets the same message as a word that is no
// number.
int IntArg(const std::string& word, const char* what) {
  try {
    size_t used = 0;
    const int value = std::stoi(word, &used);
    if (used == word.size()) return value;
  } catch (const std::exception&) {
  }
  Fail(std::string("expected ") + what + ", found \"" + word + "\"");
}

// A close of the game's window: the player's, or a quit signal's.
MSG CloseMessage(bool quitSignal) {
  MSG msg;
  msg.hwnd = 1;  // the game's one window, as main posts it
  msg.message = WM_CLOSE;
  msg.wParam = quitSignal ? kCloseForQuitSignal : 0;
  return msg;
}

// The count includes the command itself: "move 10 20" has three words.
void Need(const std::vector<std::string>& words, size_t count, const char* usage) {
  if (words.size() != count) Fail(std::string("usage: ") + usage);
}

// The line without its comment: a '#' at the start or after white space, outside quotes.
std::string StripComment(const std::string& line) {
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // A quote after a backslash does not toggle, so an escaped quote inside a JSON string keeps
    // the string open.
    if (c == '"' && (i == 0 || line[i - 1] != '\\')) quoted = !quoted;
    // In "expect a.b "x # y" # note" only the second '#' starts a comment. One glued to a word, as
    // in "shot#1.png", is kept.
    if (c == '#' && !quoted && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) {
      return line.substr(0, i);
    }
  }
  return line;
}

std::string TrimSpace(const std::string& s) {
  size_t b = 0;
  size_t e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

// A hidden or disabled item is passed over by the searches below, so whatever lies beneath it is
// found instead.
bool Hittable(const TVControl* control) {
  return control->Visible() && control->Enabled() && control->Window() != nullptr;
}

// What the controller's hit test finds at a display point: the window, and the control in
// it (the window itself over its free area).
const TVWinControl* WindowAt(const TController& controller, TPoint p) {
  const TWinList* windows = controller.WindowList();
  // The search runs from the end of the list, so where windows overlap the later one wins.
  for (int i = windows->Count() - 1; i >= 0; --i) {
    const TVWinControl* window = windows->Items(i);
    if (Hittable(window) && PtInRect(window->GetScreenRect(), p)) return window;
  }
  return nullptr;
}

const TVControl* ControlAt(const TVWinControl* window, TPoint p) {
  const TCtrlList* controls = window->Controls();
  for (int i = controls->Count() - 1; i >= 0; --i) {
    const TVControl* control = controls->Items(i);
    if (Hittable(control) && PtInRect(control->GetScreenRect(), p)) return control;
  }
  // Returning the window itself means that no control takes the point; ClickControl recognises a
  // free area by this.
  return window;
}

// Rectangles that do not meet give an empty result instead of a negative size: spans 0 to 10 and
// 20 to 30 would yield left 20 and right 10, and right is then raised to 20.
TRect Intersection(const TRect& a, const TRect& b) {
  TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
  if (r.Right < r.Left) r.Right = r.Left;
  if (r.Bottom < r.Top) r.Bottom = r.Top;
  return r;
}

bool IsEmpty(const TRect& r) { return r.Right <= r.Left || r.Bottom <= r.Top; }

}  // namespace

TReplay::TReplay(THeadlessBackend& backend, std::string scriptName)
    : backend_(backend), script_name_(std::move(scriptName)) {}

// Gives nullptr when there is no main form, or when the form or its game is of another type.
// Callers that reach into the game must test for that.
TTarvel3* TReplay::Game() const {
  auto* form = dynamic_cast<TMainF*>(Application.MainForm());
  return form != nullptr ? dynamic_cast<TTarvel3*>(form->Game) : nullptr;
}

namespace {

// The next line of the script that holds a command, without its comment and surrounding
// space; number counts the lines read.
bool NextCommandLine(std::istream& script, std::string& text, int& number) {
  for (std::string line; std::getline(script, line);) {
    ++number;
    // getline stops at LF, so a script with CR LF line ends leaves a CR here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    text = TrimSpace(StripComment(line));
    // Blank and comment lines are passed over but were counted above, so reported numbers match
    // the lines in the file.
    if (!text.empty()) return true;
  }
  return false;
}

// Without a space or tab the search gives npos, and substr then returns the whole text.
std::string FirstWord(const std::string& text) { return text.substr(0, text.find_first_of(" \t")); }

}  // namespace

int TReplay::Run(std::istream& script) {
  // Lines are read as they come, so that a script can be fed through a pipe while it is
  // written. Only a key press looks one command ahead: when text input follows it, the two
  // are one keystroke whose character comes as that text, as the real window delivers it.
  int read = 0;
  std::string text;
  std::string ahead;
  int aheadNumber = 0;
  bool haveAhead = false;
  for (;;) {
    int number = 0;
    // A command that was read ahead runs before anything else is read. Its own line number was
    // kept with it, because number must name the line being executed.
    if (haveAhead) {
      text = std::move(ahead);
      number = aheadNumber;
      haveAhead = false;
    } else if (NextCommandLine(script, text, read)) {
      number = read;
    } else {
      break;
    }
    // Cleared for every command, so that only a keydown directly followed by text sees it set.
    next_is_text_ = false;
    if (FirstWord(text) == "keydown") {
      // If the command ahead is a keydown too, it is executed in the next round and then looks
      // ahead itself. At the end of the script nothing is held back and the flag stays false.
      haveAhead = NextCommandLine(script, ahead, read);
      aheadNumber = read;
      next_is_text_ = haveAhead && FirstWord(ahead) == "text";
    }
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;) words.push_back(w);
    const size_t cut = text.find_first_of(" \t");
    // The rest keeps the spacing that splitting into words loses: "text a  b" sends both spaces.
    // Just one separator is cut off, so in "text  a" the second space belongs to the text; spaces
    // at the end were trimmed with the line.
    const std::string rest = cut == std::string::npos ? std::string() : text.substr(cut + 1);
    try {
      // A game that quits ends the run with success, even if script lines remain.
      if (!Execute(words, rest)) {
        std::fprintf(stdout, "%s:%d: the game quit; the run ends\n", script_name_.c_str(), number);
        return 0;
      }
    } catch (const TReplayFailure& failure) {
      std::fprintf(stderr, "%s:%d: %s\n", script_name_.c_str(), number, failure.Text.c_str());
      return 1;
    } catch (const std::exception& error) {
      // Exceptions from the game and platform carry Windows-1250 text and are converted; a
      // TReplayFailure is printed as it is.
      std::fprintf(stderr, "%s:%d: %s\n", script_name_.c_str(), number, Win1250ToUtf8(error.what()).c_str());
      return 1;
    }
  }
  return 0;
}

bool TReplay::Execute(const std::vector<std::string>& words, const std::string& rest) {
  const std::string& command = words[0];
  if (command == "move") {
    Need(words, 3, "move X Y");
    backend_.PostMouseMove(IntArg(words[1], "X"), IntArg(words[2], "Y"));
  } else if (command == "down" || command == "up") {
    Need(words, 2, "down|up left|right");
    const bool down = command == "down";
    if (words[1] == "left") backend_.PostMouse(down ? WM_LBUTTONDOWN : WM_LBUTTONUP);
    else if (words[1] == "right") backend_.PostMouse(down ? WM_RBUTTONDOWN : WM_RBUTTONUP);
    else Fail("expected left or right, found \"" + words[1] + "\"");
  } else if (command == "click") {
    Need(words, 3, "click X Y");
    backend_.PostMouseMove(IntArg(words[1], "X"), IntArg(words[2], "Y"));
    backend_.PostMouse(WM_LBUTTONDOWN);
    backend_.PostMouse(WM_LBUTTONUP);
  } else if (command == "click-control") {
    Need(words, 3, "click-control WINDOW CONTROL|-");
    ClickControl(words[1], words[2]);
  } else if (command == "key" || command == "keydown" || command == "keyup") {
    Need(words, 2, "key|keydown|keyup NAME");
    Key(words[1], command != "keyup", command != "keydown");
  } else if (command == "text") {
    if (rest.empty()) Fail("usage: text STRING");
    backend_.PostText(rest);
  } else if (command == "wheel") {
    Need(words, 2, "wheel N");
    backend_.PostWheel(IntArg(words[1], "a number of notches"));
  } else if (command == "type") {
    if (rest.empty()) Fail("usage: type TEXT");
    Type(rest);
  } else if (command == "frames") {
    Need(words, 2, "frames N");
    const int count = IntArg(words[1], "a frame count");
    if (count < 0) Fail("the frame count must not be negative");
    Frames(count);
    if (Application.Terminated()) return false;
  } else if (command == "wait") {
    Need(words, 2, "wait MS");
    const int ms = IntArg(words[1], "milliseconds");
    if (ms < 0) Fail("the time must not be negative");
    backend_.AdvanceClock(static_cast<uint32_t>(ms));
  } else if (command == "activate" || command == "deactivate") {
    Need(words, 1, command.c_str());
    backend_.SetFocus(command == "activate");
  } else if (command == "close" || command == "quit-signal") {
    // The window's close button, or a quit signal (SIGTERM, the session's end), as the game's
    // window and its signal handler post them.
    Need(words, 1, command.c_str());
    backend_.Post(CloseMessage(command == "quit-signal"));
  } else if (command == "desktop-bits") {
    Need(words, 2, "desktop-bits 16|32");
    const int bits = IntArg(words[1], "a depth");
    if (bits != 16 && bits != 32) Fail("the desktop depth must be 16 or 32");
    backend_.SetDesktopBitCount(bits);
  } else if (command == "full-repaint") {
    Need(words, 2, "full-repaint on|off");
    if (words[1] != "on" && words[1] != "off") Fail("expected on or off, found \"" + words[1] + "\"");
    TTarvel3* game = Game();
    if (game != nullptr && game->Controller != nullptr) game->Controller->SetFullRepaint(words[1] == "on");
  } else if (command == "screenshot") {
    Need(words, 2, "screenshot FILE.png");
    Screenshot(words[1]);
  } else if (command == "state") {
    Need(words, 2, "state FILE.json|-");
    WriteState(words[1]);
  } else if (command == "expect") {
    if (words.size() < 3) Fail("usage: expect PATH VALUE");
    const std::string value = TrimSpace(rest.substr(rest.find(words[1]) + words[1].size()));
    Expect(words[1], value);
  } else {
    Fail("unknown command \"" + command + "\"");
  }
  return true;
}

void TReplay::Frames(int count) {
  // The quit is tested before each pass, so "frames 100" stops early when the game ends, and the
  // counter holds the passes really made. That counter also goes into the state JSON.
  for (int i = 0; i < count && !Application.Terminated(); ++i) {
    Application.RunOnePass();
    ++counters_.Frames;
  }
}

// Finds a point where a real click would reach the wanted window or control, and clicks there with
// the left button. It fails with a reason when the target is missing, hidden, disabled, outside
// the visible area or covered, so that a script cannot click something a player could not.
void TReplay::ClickControl(const std::string& windowName, const std::string& controlName) {
  TTarvel3* game = Game();
  if (game == nullptr || game->Controller == nullptr) Fail("the game has no windows");
  const TController& controller = *game->Controller;
  // Script names are UTF-8 and must be converted before they are compared with the game's
  // Windows-1250 names.
  const TVWinControl* window = controller.FindWindow(Utf8ToWin1250(windowName));
  if (window == nullptr) Fail("no window " + windowName);
  if (!window->Visible()) Fail(windowName + " is not visible");
  // Without a display the rectangle is empty, so no point qualifies and the command fails with a
  // message.
  const TRect display = game->Draw != nullptr ? game->Draw->ClientRect() : TRect{};
  // A window may hang over the edge of the display; only the part inside can be clicked.
  const TRect client = Intersection(window->ClientScreenRect(), display);
  std::optional<TPoint> target;
  if (controlName == "-") {
    // The free client area: the first point, from the centre outwards, that no control takes.
    const TPoint centre{(client.Left + client.Right) / 2, (client.Top + client.Bottom) / 2};
    // The larger side is more than enough to reach every edge from the centre; candidates beyond
    // the client area are dropped by the PtInRect test.
    const int reach = std::max(client.Right - client.Left, client.Bottom - client.Top);
    // Candidates lie on the horizontal, the vertical and one diagonal through the centre, two
    // pixels apart. For a client area of 100 by 60 at the origin they start at (50, 30), then (52,
    // 30), (48, 30), (50, 32) and so on.
    for (int d = 0; d <= reach && !target; d += 2) {
      for (const TPoint p : {TPoint{centre.X + d, centre.Y}, TPoint{centre.X - d, centre.Y},
                             TPoint{centre.X, centre.Y + d}, TPoint{centre.X, centre.Y - d},
                             TPoint{centre.X + d, centre.Y + d}, TPoint{centre.X - d, centre.Y - d}}) {
        // The point must hit this window and not one above it, and within the window no control.
        if (PtInRect(client, p) && WindowAt(controller, p) == window && ControlAt(window, p) == window) {
          target = p;
          break;
        }
      }
    }
    if (!target) Fail(windowName + " has no free client area that is not covered");
  } else {
    const TVControl* control = window->FindControl(Utf8ToWin1250(controlName));
    const std::string what = windowName + "/" + controlName;
    if (control == nullptr) Fail("no control " + what);
    if (!control->Visible()) Fail(what + " is not visible");
    if (!control->Enabled()) Fail(what + " is disabled");
    // A control that is partly cut off is clicked in the middle of what remains: with a span of 90
    // to 130 and a client area ending at 110, X becomes 100.
    const TRect part = Intersection(control->GetScreenRect(), client);
    if (IsEmpty(part)) Fail(what + " lies outside its window's client area or the display");
    const TPoint p{(part.Left + part.Right) / 2, (part.Top + part.Bottom) / 2};
    // Only that middle point is tested, so a control covered just there counts as covered even if
    // other parts are free.
    if (WindowAt(controller, p) != window || ControlAt(window, p) != control) Fail(what + " is covered");
    target = p;
  }
  backend_.PostMouseMove(target->X, target->Y);
  backend_.PostMouse(WM_LBUTTONDOWN);
  backend_.PostMouse(WM_LBUTTONUP);
}

void TReplay::Key(const std::string& name, bool down, bool up) {
  const std::optional<int> key = VirtualKeyOf(name);
  if (!key) Fail("unknown key \"" + name + "\"");
  // The last argument marks a press whose character arrives as separate text. It is true only for
  // a lone "keydown" with "text" as the next command; "key" has up set and never passes it.
  if (down) backend_.PostKey(WM_KEYDOWN, *key, !up && next_is_text_);
  if (up) backend_.PostKey(WM_KEYUP, *key);
}

void TReplay::Type(const std::string& text) {
  for (char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    // The check is made character by character, so those before a refused one have already been
    // typed.
    if (!std::isalnum(u) && c != ' ') Fail(std::string("cannot type \"") + c + "\": letters, digits and space only");
    const bool shifted = std::isupper(u) != 0;
    // The key codes of letters equal their capitals, so 'a' and 'A' use the same key and differ
    // only in Shift.
    const int key = c == ' ' ? VK_SPACE : std::toupper(u);
    // The key state a message is translated with is the one at dispatch, so each character
    // is dispatched before the next one changes it.
    if (shifted) backend_.PostKey(WM_KEYDOWN, VK_SHIFT);
    backend_.PostKey(WM_KEYDOWN, key);
    // Shift must still be down at this point, or a capital would arrive as a small letter.
    Application.ProcessMessages();
    backend_.PostKey(WM_KEYUP, key);
    if (shifted) backend_.PostKey(WM_KEYUP, VK_SHIFT);
    // The releases are dispatched too, so that Shift is up again before the next character is
    // pressed.
    Application.ProcessMessages();
  }
}

void TReplay::Expect(const std::string& path, const std::string& value) {
  json expected;
  try {
    // A bare word is not JSON: a string must be written with its quotes, while true, 5 and null
    // stand as they are.
    expected = json::parse(value);
  } catch (const json::parse_error&) {
    Fail("the expected value is not JSON: " + value);
  }
  // The state is built anew for every expect, and actual points into it, so this local must live
  // until the comparison and its message are done.
  const json state = GameStateJson(Game(), backend_, counters_);
  std::string error;
  const json* actual = JsonAt(state, path, error);
  if (actual == nullptr) Fail("expect " + path + ": " + error);
  // Values are compared as JSON and not as text, so 1 equals 1.0, but the string "1" does not
  // equal the number 1.
  if (*actual != expected) Fail("expect " + path + ": found " + actual->dump() + ", expected " + expected.dump());
}

void TReplay::WriteState(const std::string& file) {
  const std::string text = GameStateJson(Game(), backend_, counters_).dump(2) + "\n";
  if (file == "-") {
    std::fwrite(text.data(), 1, text.size(), stdout);
    // Flushed at once, so that a program feeding the script through a pipe can read the state
    // before it sends the next command.
    std::fflush(stdout);
    return;
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  // A failed open leaves the stream in its error state, so this one test reports that as well.
  if (!out) Fail("cannot write " + file);
}

void TReplay::Screenshot(const std::string& file) {
  // Before the first present the front buffer holds no picture from the game, so the script needs
  // a "frames" first.
  if (backend_.PresentCount() == 0) Fail("no frame has been presented yet");
  SavePNG(backend_.FrontBuffer(), file);
}

}  // namespace tarvel
