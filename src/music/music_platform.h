// What the music takes from the application: its clock, its audio device when there is no
// sound component, and whether a file exists.
#pragma once

#include <cstdint>
#include <string>

#include "platform/backend/backend.h"

namespace tarvel {

// Milliseconds of the application's clock (the backend's tick count; a steady clock when
// the application has no backend).
uint32_t MusicClockNow();
// Opens the application's audio device with callback; false when there is none.
bool MusicOpenDevice(int sampleRate, TAudioCallback callback);
void MusicCloseDevice();
// A regular file exists under the system name (resolved as every data file is).
bool MusicFileExists(const std::string& name);

}  // namespace tarvel
