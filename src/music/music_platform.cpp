/*
 * Forwards the music's requests to the application's backend, looked up anew in each call, so that
 * without one the clock still runs, opening a device reports false and closing does nothing.
 */
#include "music/music_platform.h"

#include <sys/stat.h>

#include <chrono>

#include "platform/core/path.h"
#include "platform/system/application.h"

namespace tarvel {

uint32_t MusicClockNow() {
  if (IBackend* backend = Application.Backend()) return backend->TickCount();
  using namespace std::chrono;
  // Cut to 32 bits, the count wraps to 0 after 4294967296 ms, about 49.7 days.
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool MusicOpenDevice(int sampleRate, TAudioCallback callback) {
  IBackend* backend = Application.Backend();
  return backend != nullptr && backend->OpenAudio(sampleRate, std::move(callback));
}

void MusicCloseDevice() {
  if (IBackend* backend = Application.Backend()) backend->CloseAudio();
}

bool MusicFileExists(const std::string& name) {
  if (name.empty()) return false;
  struct stat st {};
  return ::stat(ResolvePath(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace tarvel
