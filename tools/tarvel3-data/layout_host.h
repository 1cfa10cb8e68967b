// The game's layout machinery on the headless platform: an application backend without a
// screen, and a window controller (with a display when pictures are wanted) that reads
// layouts exactly as the game does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvel {

class TComponent;
class TController;
class TDXDraw;
class THeadlessBackend;
class TMemoryStream;

// Installs a headless backend in the application for its lifetime.
class THeadlessSession {
 public:
  THeadlessSession();
  ~THeadlessSession();
  THeadlessSession(const THeadlessSession&) = delete;
  THeadlessSession& operator=(const THeadlessSession&) = delete;

  THeadlessBackend& Backend() { return *backend_; }

 private:
  THeadlessBackend* backend_;  // owned by the application
};

class TLayoutHost {
 public:
  // With a display, the controller is made beside it (it finds the display among its
  // owner's components, as in the main window) and bound to it.
  explicit TLayoutHost(bool withDisplay = false);
  ~TLayoutHost();
  TLayoutHost(const TLayoutHost&) = delete;
  TLayoutHost& operator=(const TLayoutHost&) = delete;

  TController& Controller() { return *controller_; }
  const TController& Controller() const { return *controller_; }
  TDXDraw* Display() { return display_; }

  // TController::ReadLayout over the bytes; the stream is left where the reader stopped,
  // so a caller can tell where a failure happened.
  void Read(TMemoryStream& stream);
  void Read(const std::vector<uint8_t>& bytes);

 private:
  TComponent* holder_;       // owned: owns the display and the controller
  TDXDraw* display_;         // owned by holder_; nullptr without a display
  TController* controller_;  // owned by holder_
};

}  // namespace tarvel
