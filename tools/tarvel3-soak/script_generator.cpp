#include "script_generator.h"

#include <algorithm>
#include <cctype>

namespace tarvel::soak {

using nlohmann::json;

namespace {

// Sizes are compared first because std::equal gets no end for b and would read past a shorter one.
// The casts matter too: tolower is undefined for a negative char.
bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Clicking Exit ends the run: the soak leaves those buttons alone.
bool IsExit(const std::string& name) { return SameName(name, "Btn_EXIT"); }

bool IsBack(const std::string& name) { return SameName(name, "Btn_PREV"); }

// Half-open: right and bottom lie just outside, so a box 0,0,10,10 contains 9,9 but not 10,10, and
// boxes that touch share no point.
struct TBox {
  int left, top, right, bottom;
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  bool Empty() const { return right <= left || bottom <= top; }
};

// The array must hold at least four integers in the order left, top, right, bottom; const indexing
// does not check the bounds.
TBox BoxOf(const json& rect) { return TBox{rect[0].get<int>(), rect[1].get<int>(), rect[2].get<int>(), rect[3].get<int>()}; }

// Boxes that do not meet give an inverted one, which Empty() catches: 0..10 and 20..30 give left
// 20, right 10.
TBox Intersect(const TBox& a, const TBox& b) {
  return TBox{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// The first match wins when names repeat. The pointer goes into the list itself, so it is good
// only as long as the state is.
const json* FindNamed(const json& list, const std::string& name) {
  for (const json& item : list) {
    if (SameName(item.value("name", ""), name)) return &item;
  }
  return nullptr;
}

// A missing field counts as false, so an item that does not say it is visible and enabled is not
// clicked.
bool Shown(const json& item) { return item.value("visible", false) && item.value("enabled", false); }

// The display's size in its own coordinates.
std::pair<int, int> DisplaySize(const json& state) {
  const json& display = state.at("display");
  return {display.value("surfaceWidth", 800), display.value("surfaceHeight", 600)};
}

std::string Click(int x, int y) { return "click " + std::to_string(x) + " " + std::to_string(y); }

// Built once and kept, so that the reference Pick returns into it stays good.
const std::vector<std::string>& KeyNames() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> names = {"VK_LEFT",  "VK_RIGHT", "VK_UP",    "VK_DOWN", "VK_RETURN", "VK_ESCAPE",
                                      "VK_TAB",   "VK_SPACE", "VK_BACK",  "VK_HOME", "VK_END",    "VK_PRIOR",
                                      "VK_NEXT",  "VK_DELETE", "VK_SHIFT", "7",       "0"};
    for (int f = 1; f <= 12; ++f) names.push_back("F" + std::to_string(f));
    for (char c = 'A'; c <= 'Z'; ++c) names.emplace_back(1, c);
    return names;
  }();
  return keys;
}

}  // namespace

// The position in this list is also the index into counts_. Weights are relative, with no fixed
// sum; they now add up to 93.
const std::vector<TStepKind>& StepKinds() {
  static const std::vector<TStepKind> kinds = {
      {TStep::Move, "move", 16},
      {TStep::Button, "button", 8},
      {TStep::ClickPoint, "click-point", 8},
      {TStep::ClickControl, "click-control", 22},
      {TStep::Key, "key", 14},
      {TStep::Type, "type", 3},
      {TStep::Text, "text", 3},
      {TStep::Wheel, "wheel", 3},
      {TStep::Focus, "focus", 2},
      {TStep::Wait, "wait", 4},
      {TStep::Frames, "frames", 6},
      {TStep::DesktopBits, "desktop-bits", 1},
      {TStep::ScreenMode, "screen-mode", 1},
      {TStep::Cycle, "cycle", 2},
  };
  return kinds;
}

std::optional<std::pair<int, int>> ClickPoint(const json& state, const std::string& window, const std::string& control) {
  const json& windows = state.at("windows");
  size_t index = 0;
  // The position is needed, not just the window, as the windows after it are the ones that may
  // cover it.
  for (; index < windows.size(); ++index) {
    if (SameName(windows[index].value("name", ""), window)) break;
  }
  if (index == windows.size() || !Shown(windows[index])) return std::nullopt;
  const json& win = windows[index];
  TBox box = BoxOf(win.at("clientScreenRect"));
  if (control != "-") {
    const json* ctrl = FindNamed(win.at("controls"), control);
    if (ctrl == nullptr || !Shown(*ctrl)) return std::nullopt;
    // The part of a control that sticks out of the client area cannot take a click, so it is cut
    // off before a point is chosen.
    box = Intersect(box, BoxOf(ctrl->at("screenRect")));
  }
  const auto [width, height] = DisplaySize(state);
  box = Intersect(box, TBox{0, 0, width, height});
  if (box.Empty()) return std::nullopt;
  // The centre, or else the first point of a grid over the box that no window above covers.
  auto uncovered = [&](int x, int y) {
    for (size_t above = index + 1; above < windows.size(); ++above) {
      // The whole rectangle of a window above counts, not just its client area, and a disabled
      // window covers as well as an enabled one.
      if (windows[above].value("visible", false) && BoxOf(windows[above].at("screenRect")).Contains(x, y)) return false;
    }
    return true;
  };
  const int cx = (box.left + box.right) / 2;
  const int cy = (box.top + box.bottom) / 2;
  if (uncovered(cx, cy)) return std::make_pair(cx, cy);
  // Its edges included: a window above may leave only a strip of it free.
  constexpr int kGrid = 16;
  for (int j = 0; j <= kGrid; ++j) {
    for (int i = 0; i <= kGrid; ++i) {
      // The last grid step falls on the excluded edge and is pulled in by one: for a box from 0 to
      // 160 the points are 0, 10, 20 and so on, and the last is 159, not 160.
      const int x = std::min(box.right - 1, box.left + (box.right - box.left) * i / kGrid);
      const int y = std::min(box.bottom - 1, box.top + (box.bottom - box.top) * j / kGrid);
      if (uncovered(x, y)) return std::make_pair(x, y);
    }
  }
  return std::nullopt;
}

// Needs low <= high, so Pick must not be given an empty list. The standard leaves the
// distribution's method open, so a seed repeats its script only with the same standard library.
int TScriptGenerator::Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

const TStepKind& TScriptGenerator::DrawKind() {
  int total = 0;
  for (const TStepKind& kind : StepKinds()) total += kind.weight;
  // Takes each weight off the draw until what is left falls inside one. A draw of 30 loses 16 for
  // move and 8 for button, and the 6 left is below 8, so it gives click-point.
  int draw = Uniform(0, total - 1);
  for (const TStepKind& kind : StepKinds()) {
    if (draw < kind.weight) return kind;
    draw -= kind.weight;
  }
  return StepKinds().front();
}

// Replaces any goal under way and gives the new one its full allowance of steps. The count of
// completed cycles stays.
void TScriptGenerator::StartCycle() {
  goal_ = TGoal::Cycle;
  goal_steps_ = 0;
  cycle_in_game_ = false;
}

std::vector<std::string> TScriptGenerator::Next(const json& state) {
  // Cleared on each call, so the flag lasts for one step only.
  just_completed_ = false;
  if (goal_ == TGoal::None) {
    const TStepKind& kind = DrawKind();
    // DrawKind returns a reference into the StepKinds vector, so its distance from the start is
    // the kind's index. A goal is counted once, when drawn; a cycle begun through StartCycle from
    // outside is not counted.
    ++counts_[static_cast<size_t>(&kind - StepKinds().data())];
    if (kind.step == TStep::ScreenMode) {
      goal_ = TGoal::ScreenMode;
      goal_steps_ = 0;
    } else if (kind.step == TStep::Cycle) {
      StartCycle();
    } else {
      return Simple(kind.step, state);
    }
  }
  std::vector<std::string> commands = GoalStep(state);
  // GoalStep returns nothing only when it gives the goal up; a plain move fills that step so the
  // result is never empty.
  if (commands.empty()) commands = Simple(TStep::Move, state);
  return commands;
}

std::vector<std::string> TScriptGenerator::Simple(TStep step, const json& state) {
  const auto [width, height] = DisplaySize(state);
  // A few steps leave their messages for the next frame, so that one frame handles the
  // messages of several steps.
  const std::string after = "frames " + std::to_string(Pick(std::vector<int>{0, 1, 1, 2}));
  switch (step) {
    case TStep::Move:
      return {"move " + std::to_string(Uniform(0, width - 1)) + " " + std::to_string(Uniform(0, height - 1)), after};
    case TStep::Button:
      // Three presses or releases in four use the left button. Down and up are drawn separately,
      // so a button may stay held over several steps.
      return {std::string(Uniform(0, 1) ? "down " : "up ") + (Uniform(0, 3) ? "left" : "right"), after};
    case TStep::ClickPoint: {
      // Anywhere but on an exit button.
      for (int attempt = 0; attempt < 8; ++attempt) {
        const int x = Uniform(0, width - 1);
        const int y = Uniform(0, height - 1);
        bool onExit = false;
        for (const json& window : state.at("windows")) {
          if (!window.value("visible", false)) continue;
          for (const json& control : window.at("controls")) {
            if (IsExit(control.value("name", "")) && control.value("visible", false) &&
                BoxOf(control.at("screenRect")).Contains(x, y)) {
              onExit = true;
            }
          }
        }
        if (!onExit) return {Click(x, y), after};
      }
      // Eight points in a row hit an exit button: let a frame pass rather than click.
      return {"frames 1"};
    }
    case TStep::ClickControl: {
      std::vector<std::pair<int, int>> targets;
      for (const json& window : state.at("windows")) {
        const std::string name = window.value("name", "");
        if (!Shown(window)) continue;
        // The window itself is a target beside its controls, so windows with more clickable
        // controls are chosen more often.
        if (auto p = ClickPoint(state, name, "-")) targets.push_back(*p);
        for (const json& control : window.at("controls")) {
          if (IsExit(control.value("name", ""))) continue;
          if (auto p = ClickPoint(state, name, control.value("name", ""))) targets.push_back(*p);
        }
      }
      // Pick on an empty list would ask Uniform for the range 0 to -1.
      if (targets.empty()) return {"frames 1"};
      const auto [x, y] = Pick(targets);
      return {Click(x, y), after};
    }
    case TStep::Key: {
      const std::string& key = Pick(KeyNames());
      // Two draws in six leave a lone keydown or keyup, so keys can stay held into later steps;
      // the other four send a full key press.
      switch (Uniform(0, 5)) {
        case 0: return {"keydown " + key, after};
        case 1: return {"keyup " + key, after};
        default: return {"key " + key, after};
      }
    }
    case TStep::Type: {
      static const std::string alphabet = "abcdefghijklmnopqrstuvwxyz0123456789 ";
      std::string text;
      // The length is drawn once, in the loop's start. The alphabet has 26 letters, 10 digits and
      // a space, hence indexes 0 to 36.
      for (int i = Uniform(1, 8); i > 0; --i) text += alphabet[static_cast<size_t>(Uniform(0, 36))];
      if (text.front() == ' ') text.front() = 'x';  // the command trims its argument
      return {"type " + text, after};
    }
    case TStep::Text: {
      static const std::vector<std::string> pieces = {"a", "Z", "7", " ", "\xC3\xA9", "\xC5\xA1", "\xC3\x9F", "?", "\xE2\x98\x83"};  // the last has no code page code
      // The leading x keeps the argument from being empty when no piece is drawn, or from starting
      // with the space piece.
      std::string text = "x";
      for (int i = Uniform(0, 6); i > 0; --i) text += Pick(pieces);
      return {"text " + text, after};
    }
    case TStep::Wheel:
      return {"wheel " + std::to_string(Pick(std::vector<int>{-3, -1, 1, 2})), after};
    case TStep::Focus:
      // The generator's own record of the focus, not read from the state; GoalStep relies on it to
      // know whether to activate first.
      focused_ = !focused_;
      return {focused_ ? "activate" : "deactivate", after};
    case TStep::Wait:
      return {"wait " + std::to_string(Uniform(0, 1500)), after};
    case TStep::Frames:
      return {"frames " + std::to_string(Uniform(1, 5))};
    case TStep::DesktopBits:
      return {Uniform(0, 1) ? "desktop-bits 16" : "desktop-bits 32", after};
    // Next handles these two as goals and does not pass them here.
    case TStep::ScreenMode:
    case TStep::Cycle:
      break;
  }
  return {"frames 1"};
}

std::optional<std::string> TScriptGenerator::ClickOn(const json& state, const std::string& window,
                                                     const std::string& control) const {
  if (auto p = ClickPoint(state, window, control)) return Click(p->first, p->second);
  return std::nullopt;
}

std::optional<std::string> TScriptGenerator::Reach(const json& state, const std::string& window,
                                                   const std::string& control) const {
  if (auto click = ClickOn(state, window, control)) return click;
  // Covered: a click on the window brings it to the front.
  const json* win = FindNamed(state.at("windows"), window);
  if (win == nullptr || !Shown(*win)) return std::nullopt;
  const json* ctrl = FindNamed(win->at("controls"), control);
  if (ctrl == nullptr || !Shown(*ctrl)) return std::nullopt;
  // Dragged partly off the display by random input: the window is dragged back by its title
  // strip (between its top and its client area), so that the whole of it shows again.
  const auto [width, height] = DisplaySize(state);
  const TBox place = BoxOf(win->at("screenRect"));
  const TBox wanted = BoxOf(ctrl->at("screenRect"));
  if (wanted.left < 0 || wanted.top < 0 || wanted.right > width || wanted.bottom > height) {
    const int dx = place.left < 0 ? -place.left : place.right > width ? std::max(width - place.right, -place.left) : 0;
    const int dy = place.top < 0 ? -place.top : place.bottom > height ? std::max(height - place.bottom, -place.top) : 0;
    const int x = std::clamp((place.left + place.right) / 2, 0, width - 1);
    const int y = (place.top + BoxOf(win->at("clientScreenRect")).top) / 2;
    if ((dx != 0 || dy != 0) && y >= 0 && y < height) {
      return "move " + std::to_string(x) + " " + std::to_string(y) + "\ndown left\nmove " + std::to_string(x + dx) +
             " " + std::to_string(y + dy) + "\nup left";
    }
  }
  return ClickOn(state, window, "-");
}

std::optional<std::string> TScriptGenerator::CloseTopWindow(const json& state) const {
  const json& windows = state.at("windows");
  // From the end of the list, so the topmost window comes first.
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    if (!Shown(*it)) continue;
    for (const json& control : it->at("controls")) {
      if (IsBack(control.value("name", ""))) {
        if (auto click = ClickOn(state, it->value("name", ""), control.value("name", ""))) return click;
      }
    }
  }
  // Every Back is covered: a window that has one is brought up by a click on it.
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    if (!Shown(*it)) continue;
    for (const json& control : it->at("controls")) {
      // Shown is asked here because the click goes to the window; in the first pass ClickPoint
      // checks the control itself.
      if (IsBack(control.value("name", "")) && Shown(control)) {
        if (auto click = ClickOn(state, it->value("name", ""), "-")) return click;
      }
    }
  }
  return std::nullopt;
}

std::vector<std::string> TScriptGenerator::GoalStep(const json& state) {
  // The game may have been left anywhere by random input: a goal that makes no headway
  // is given up.
  if (++goal_steps_ > 40) {
    goal_ = TGoal::None;
    return {};
  }
  // Keys still held from random input could turn clicks into something else.
  std::vector<std::string> commands;
  if (!focused_) {
    focused_ = true;
    commands.push_back("activate");
  }
  const int gameState = state.value("state", 0);
  std::optional<std::string> click;
  if (goal_ == TGoal::ScreenMode) {
    if (ClickPoint(state, "WIN_OPT_GFX", "-")) {
      static const std::vector<std::string> modes = {"Btn_800x16", "Btn_800x32", "Btn_1024x16", "Btn_1024x32", "CB_Full"};
      const std::string& mode = Pick(modes);
      click = ClickOn(state, "WIN_OPT_GFX", mode);
      if (click) {
        ++screen_mode_changes_;
        goal_ = TGoal::None;
      }
    }
    if (!click) click = Reach(state, "WIN_OPT_GFX", "Btn_800x32");
    if (!click) click = Reach(state, "WIN_OPTIONS", "Btn_GFX");
    if (!click) click = Reach(state, gameState == 2 ? "WIN_STATUS3" : "WIN_MAINMENU", gameState == 2 ? "Btn_Opt" : "Btn_OPTIONS");
    if (!click) click = CloseTopWindow(state);
  } else if (goal_ == TGoal::Cycle) {
    if (gameState == 2) {
      cycle_in_game_ = true;
      // A custom game with moves since its last save asks before Menu leaves it: yes.
      click = ClickOn(state, "WIN_CONFIRM", "Btn_YES");
      if (!click) click = Reach(state, "WIN_STATUS3", "Btn_Menu");
    } else if (gameState == 1) {
      const json& windows = state.at("windows");
      for (auto it = windows.rbegin(); it != windows.rend() && !click; ++it) {
        if (Shown(*it)) click = ClickOn(state, it->value("name", ""), "Btn_NEXT");
      }
      for (auto it = windows.rbegin(); it != windows.rend() && !click; ++it) {
        if (Shown(*it)) click = Reach(state, it->value("name", ""), "Btn_NEXT");
      }
    } else if (cycle_in_game_) {
      ++completed_cycles_;
      just_completed_ = true;
      goal_ = TGoal::None;
      return {"frames 2"};
    } else {
      click = Reach(state, "WIN_MAINMENU", "Btn_NEWGAME");
    }
    if (!click) click = CloseTopWindow(state);
  }
  if (!click) {
    // Nothing to click: a key may close what is in the way.
    commands.push_back(Uniform(0, 1) ? "key VK_ESCAPE" : "key VK_RETURN");
  } else {
    commands.push_back(*click);
  }
  commands.push_back("frames " + std::to_string(Uniform(1, 2)));
  return commands;
}

}  // namespace tarvel::soak
