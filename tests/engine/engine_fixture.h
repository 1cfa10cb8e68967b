// A headless display, a controller with the three windows the engine and the status updater
// use ("WIN_MAINVIEW" with the map view, "WIN_STATUS1", "WIN_STATUS2"), a stand-in for the
// game that hands the engine its display, map view and updater, and small picture libraries
// written into a temporary program folder.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controls/vsurf_drawer.h"
#include "engine/engine_host.h"
#include "game/win_ctrl.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/core/component.h"
#include "platform/core/types.h"
#include "platform/system/display.h"
#include "support/temp_folder.h"

namespace tarvel {

class TController;
class TDirectDrawSurface;
class TTarvelEngine;
class TUpdater;
class TVForm;

// The game as the engine sees it.
class TGameStub : public TComponent, public IEngineHost {
 public:
  TGameStub(TCustomDXDraw* display, TVSurfDrawer* mapView)
      : TComponent(nullptr), display_(display), map_view_(mapView) {}
  TCustomDXDraw* EngineDisplay() const override { return display_; }
  TVSurfDrawer* EngineMapView() const override { return map_view_; }
  IStatusUpdater* EngineUpdater() const override { return updater; }

  IStatusUpdater* updater = nullptr;  // not owned

 private:
  TCustomDXDraw* display_;
  TVSurfDrawer* map_view_;
};

// The colours of the test pictures, one per name, all opaque 48 x 48 squares.
TColor PictureColor(const std::string& name);

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Resizes the map view (and so its content surface).
  void SetMapViewSize(int width, int height);
  // The content pixel of the map view (or of another drawer) as $00BBGGRR.
  TColor ContentPixel(int x, int y) const { return ContentPixel(table.SdSurface, x, y); }
  static TColor ContentPixel(const TVSurfDrawer* drawer, int x, int y);
  // A panel's caption in a window.
  static std::string Caption(TVForm* window, const std::string& name);
  // Every status label's caption set to text.
  void SetCaptionsTo(const std::string& text);
  // Runs the map view's OnDraw, as its paint does.
  void DrawMapView() { table.SdSurface->OnDraw(table.SdSurface); }

  THeadlessBackend* backend = nullptr;  // owned by the application
  std::unique_ptr<TDXDraw> display;
  TController* controller = nullptr;    // owned here
  TVForm* mainView = nullptr;           // owned by the controller
  TVForm* status1 = nullptr;
  TVForm* status2 = nullptr;
  TWinCtrl table;
  TGameStub* game = nullptr;            // owned here; owns the engine and its image library
  TTarvelEngine* engine = nullptr;
  TUpdater* updater = nullptr;          // owned here
  std::unique_ptr<test::TTempFolder> folder;
  std::string savedFolder;
};

}  // namespace tarvel
