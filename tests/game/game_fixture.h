// The real game on the headless backend, started from a small data folder the test writes:
// a layout of every window of the game with the controls its handlers use (or with parts
// left out), empty picture and sound libraries, two songs and their play lists.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "game/tarvel3.h"
#include "platform/backend/headless/headless_backend.h"

namespace tarvel {

class TMainF;

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the data folder; every "WINDOW" or "WINDOW/CONTROL" in omit is left out of the
  // layout, and every "WINDOW/CONTROL" in asPanels is a plain panel of that name.
  void WriteData(const std::set<std::string>& omit = {}, const std::set<std::string>& asPanels = {});
  // Writes the data (unless already written) and starts the game.
  TTarvel3* Start();
  void WriteConfigFile(const std::string& text);
  std::string ConfigText() const;

  TVWinControl* Window(const std::string& name) const;
  TVControl* Control(const std::string& window, const std::string& control) const;
  // The names of the visible windows, bottom first.
  std::vector<std::string> VisibleWindows() const;
  // The song names of the current play list.
  std::vector<std::string> PlayList() const;

  // Hands the game a message of a control as the controller would.
  void Click(const std::string& window, const std::string& control);
  void Change(const std::string& window, const std::string& control);

  std::filesystem::path root;
  THeadlessBackend* backend = nullptr;  // owned by the application
  TMainF* form = nullptr;
  TTarvel3* game = nullptr;

 private:
  bool data_written_ = false;
};

}  // namespace tarvel
