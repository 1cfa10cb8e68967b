// Random but valid replay commands, one step at a time, chosen from the game's state: moves,
// presses of both buttons, clicks on what is visible, keys, typing, focus changes, waits,
// frames, desktop depths, and two goals that take several steps: a change of the screen
// mode in the graphics options, and a cycle from the main menu into a game and back.
// The same seed and the same states give the same commands.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tarvel::soak {

enum class TStep {
  Move, Button, ClickPoint, ClickControl, Key, Type, Text, Wheel, Focus, Wait, Frames, DesktopBits,
  ScreenMode, Cycle
};

// One kind of step: how often it is chosen.
struct TStepKind {
  TStep step;
  const char* name;
  int weight;
};

// Every kind the generator knows, in the order a step is drawn from them.
const std::vector<TStepKind>& StepKinds();

class TScriptGenerator {
 public:
  explicit TScriptGenerator(uint32_t seed) : random_(seed) {}

  // The commands of the next step for a game in this state (never empty). A step of a goal
  // goes on from where the state shows the game to be.
  std::vector<std::string> Next(const nlohmann::json& state);
  // Starts a menu-game cycle now, whatever the random draw would be.
  void StartCycle();
  // A goal of several steps is under way.
  bool Busy() const { return goal_ != TGoal::None; }

  // Menu-game cycles completed: the game was in play and came back to the main menu.
  int CompletedCycles() const { return completed_cycles_; }
  // True right after the step that completed a cycle (for measuring at that moment).
  bool CycleJustCompleted() const { return just_completed_; }
  int ScreenModeChanges() const { return screen_mode_changes_; }
  // How many steps of each kind were made, by name.
  const std::vector<int>& StepCounts() const { return counts_; }

 private:
  enum class TGoal { None, ScreenMode, Cycle };

  int Uniform(int low, int high);  // low..high inclusive
  template <class T>
  const T& Pick(const std::vector<T>& items) {
    return items[static_cast<size_t>(Uniform(0, static_cast<int>(items.size()) - 1))];
  }
  const TStepKind& DrawKind();
  std::vector<std::string> Simple(TStep step, const nlohmann::json& state);
  std::vector<std::string> GoalStep(const nlohmann::json& state);
  // A click on the control, or nothing when it cannot be clicked now.
  std::optional<std::string> ClickOn(const nlohmann::json& state, const std::string& window,
                                     const std::string& control) const;
  // A click on the control, or on its window to bring it up when the control is covered.
  std::optional<std::string> Reach(const nlohmann::json& state, const std::string& window,
                                   const std::string& control) const;
  // A click on Back (or any button named like it) of the topmost window that has one.
  std::optional<std::string> CloseTopWindow(const nlohmann::json& state) const;

  std::mt19937 random_;
  TGoal goal_ = TGoal::None;
  int goal_steps_ = 0;
  bool cycle_in_game_ = false;  // the cycle under way has reached the game
  int completed_cycles_ = 0;
  bool just_completed_ = false;
  int screen_mode_changes_ = 0;
  bool focused_ = true;
  std::vector<int> counts_ = std::vector<int>(StepKinds().size(), 0);
};

// A point of the control that a click reaches, in display coordinates (its centre when that
// is free), or nothing when no part of it can be clicked (hidden, disabled, outside its
// window's client area, or under windows above its own). "-" stands for the window itself.
std::optional<std::pair<int, int>> ClickPoint(const nlohmann::json& state, const std::string& window,
                                              const std::string& control);

}  // namespace tarvel::soak
