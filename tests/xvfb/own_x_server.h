// An X server of a test's own (Xvfb) on a display number it picks itself, stopped when the
// object goes. Nothing else shares its input focus, its pointer or its keyboard layout: on a
// server without a window manager every window that SDL shows takes the focus, so a test
// that types through the window system cannot share a server with tests that open windows.
#pragma once

#include <sys/types.h>

#include <string>

namespace tarvel::test {

class TOwnXServer {
 public:
  // One screen of screen ("WIDTHxHEIGHTxDEPTH").
  explicit TOwnXServer(const std::string& screen);
  ~TOwnXServer();
  TOwnXServer(const TOwnXServer&) = delete;
  TOwnXServer& operator=(const TOwnXServer&) = delete;

  // Whether Xvfb is installed.
  static bool Available();

  // ":N", empty when the server did not start.
  const std::string& Display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace tarvel::test
