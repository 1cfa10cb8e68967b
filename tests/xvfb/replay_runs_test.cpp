// Runs of the replay tool compared with each other: the program's random generator is never
// seeded, so two runs of one script build the same maps, while a second game in one run
// builds a new one.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/gfx/png.h"
#include "platform/gfx/surface.h"
#include "xvfb/child_process.h"
#include "xvfb/program_folder.h"

namespace tarvel::test {
namespace {

using json = nlohmann::ordered_json;
using namespace std::chrono_literals;

constexpr int kCell = 48;

// One run of a script of tests/e2e in a fresh program folder; what it wrote stays there.
class TReplayRun {
 public:
  explicit TReplayRun(const std::string& script) {
    const auto tool = folder_.AddProgram("tarvel3-replay");
    if (!folder_.Ok()) {
      error_ = folder_.Error();
      return;
    }
    TChildOptions options;
    options.Args = {tool.string(), "--root", folder_.Path().string(), SourceFile("tests/e2e/" + script).string()};
    options.WorkDir = folder_.Path().string();
    options.OutFile = folder_.File("replay.out").string();
    options.ErrFile = folder_.File("replay.err").string();
    const std::optional<int> status = RunToEnd(options, 120s);
    if (!status) {
      error_ = script + " did not end within two minutes";
    } else if (*status != 0) {
      error_ = script + " ended with status " + std::to_string(*status) + ": " + folder_.Read("replay.err");
    }
  }

  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  json State(const std::string& name) const { return json::parse(folder_.Read(name), nullptr, false); }
  std::unique_ptr<TDirectDrawSurface> Picture(const std::string& name) const {
    return LoadPNG(folder_.File(name).string());
  }

 private:
  TProgramFolder folder_;
  std::string error_;
};

struct TArea {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
};

TArea MapViewArea(const json& state) {
  for (const json& window : state["windows"]) {
    if (window.value("name", "") != "WIN_MAINVIEW") continue;
    for (const json& control : window["controls"]) {
      if (control.value("name", "") != "SD_SURFACE") continue;
      const json& r = control["screenRect"];
      return TArea{r[0].get<int>(), r[1].get<int>(), r[2].get<int>(), r[3].get<int>()};
    }
  }
  ADD_FAILURE() << "the state has no WIN_MAINVIEW/SD_SURFACE";
  return TArea{};
}

// How many whole map cells of the area differ in at least one pixel between a and b.
int DifferingCells(const TDirectDrawSurface& a, const TDirectDrawSurface& b, const TArea& area) {
  int cells = 0;
  for (int top = area.Top; top + kCell <= area.Bottom; top += kCell) {
    for (int left = area.Left; left + kCell <= area.Right; left += kCell) {
      bool differs = false;
      for (int y = top; y < top + kCell && !differs; ++y) {
        for (int x = left; x < left + kCell && !differs; ++x) differs = a.GetPixel(x, y) != b.GetPixel(x, y);
      }
      cells += differs ? 1 : 0;
    }
  }
  return cells;
}

TEST(ReplayRuns, EveryRunBuildsTheSameMapsAndTheSecondGameANewOne) {
  const TReplayRun first("map_new_terrain.replay");
  ASSERT_TRUE(first.Ok()) << first.Error();
  const TReplayRun second("map_new_terrain.replay");
  ASSERT_TRUE(second.Ok()) << second.Error();

  // The whole state, units, view and windows included, is the same in both runs.
  for (const std::string name : {"map_first.json", "map_second.json"}) {
    const json a = first.State(name);
    const json b = second.State(name);
    ASSERT_FALSE(a.is_discarded()) << name;
    EXPECT_EQ(a, b) << name << " differs between two runs";
  }

  const TArea area = MapViewArea(first.State("map_first.json"));
  ASSERT_EQ(area.Right - area.Left, 12 * kCell);
  ASSERT_EQ(area.Bottom - area.Top, 12 * kCell);
  std::array<std::unique_ptr<TDirectDrawSurface>, 4> maps = {
      first.Picture("map_first.png"), first.Picture("map_second.png"), second.Picture("map_first.png"),
      second.Picture("map_second.png")};
  EXPECT_EQ(DifferingCells(*maps[0], *maps[2], area), 0) << "the first game's map differs between two runs";
  EXPECT_EQ(DifferingCells(*maps[1], *maps[3], area), 0) << "the second game's map differs between two runs";
  // A new terrain: a cell keeps its kind by chance in about 3 of 8 cases (grass half the
  // time, dirt and sand a quarter each), so most of the 144 visible cells change.
  EXPECT_GT(DifferingCells(*maps[0], *maps[1], area), 144 / 3) << "the second game shows the first game's map";
}

}  // namespace
}  // namespace tarvel::test
