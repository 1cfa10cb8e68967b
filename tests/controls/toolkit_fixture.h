// A headless display of 800 x 600 and a test host, with helpers that press, release and move
// the virtual mouse the way the controller routes those messages (display client
// coordinates, pointer messages to the desktop).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controls/vmsg.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/media/imagelist.h"
#include "platform/system/display.h"
#include "test_host.h"

namespace tarvel {

class ToolkitTest : public ::testing::Test {
 protected:
  // bits: the desktop depth the windowed display runs at (16 or 32).
  void StartDisplay(int bits = 32);
  void SetUp() override;
  void TearDown() override;

  // The cursor at display client coordinates.
  void MoveCursor(int x, int y);
  // A routed VM_MOUSEDOWN / VM_MOUSEUP at (x, y), left or right button.
  void Press(int x, int y, bool right = false);
  void Release(int x, int y, bool right = false);
  // Paints the desktop (and so every window) onto the back surface.
  void PaintAll();
  // The back surface's pixel as $00BBGGRR.
  TColor Pixel(int x, int y) const;
  // The pixels of a rectangle, row by row, for comparing two paints.
  std::vector<TColor> Snapshot(const TRect& r) const;
  // The colour a TColor comes out as on the back surface (system colours resolved, 16-bit
  // rounding included).
  TColor Shown(TColor color) const;

  THeadlessBackend* backend = nullptr;  // owned by the application
  std::unique_ptr<TDXDraw> display;
  std::unique_ptr<TDXImageList> images;  // the host's image library, following the display
  std::unique_ptr<TTestHost> host;

 private:
  void Route(uint32_t windowsMessage);
};

}  // namespace tarvel
