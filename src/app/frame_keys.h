// The keys the main window takes before any control sees them: F11 and Alt+Enter toggle
// full screen, F12 saves a screenshot. The key-up that ends such a press is taken as well,
// so that a control never sees half of it.
#pragma once

#include "platform/backend/messages.h"

namespace tarvel {

enum class TFrameKey { fkNone, fkFullScreen, fkScreenshot };

class TFrameKeys {
 public:
  // What msg asks of the frame; fkNone for a message the controls should have. A held key's
  // repeats toggle nothing but are taken all the same. taken says whether the message is
  // the frame's (also for the key-up of a key it took).
  TFrameKey Take(const MSG& msg, bool& taken);

 private:
  bool f11_ = false;    // the frame took this key's press: its release is the frame's too
  bool f12_ = false;
  bool enter_ = false;
};

}  // namespace tarvel
