/*
 * Reads a description of a sound line by line, then renders it and returns a complete WAVE file in
 * memory. Rendering waits until the whole text is read, so the length line may stand anywhere, but
 * a rate line belongs above the tones because their frequencies are checked against it. All voices
 * start together and are summed as floating-point samples, which are faded, turned down if too
 * loud and only then rounded to 16 bits.
 */
#include "sound_synth.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "song_parser.h"

namespace tarvel {

namespace {

// DecayMs is the time in which the voice falls to about 37 percent (1/e) of its starting level.
struct Voice {
  bool Noise = false;
  double StartHz = 0;  // a tone may glide from StartHz to EndHz
  double EndHz = 0;
  double DecayMs = 10;
  double Level = 0.5;
};

// WAVE numbers go low byte first, the reverse of the MIDI writer.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

}  // namespace

std::vector<uint8_t> SynthesizeWave(const std::string& text, const std::string& name) {
  int rate = 22050;
  double lengthMs = 50;
  std::vector<Voice> voices;
  std::istringstream in(text);
  std::string raw;
  int line = 0;
  // Captures line by reference, so a message names the line being read at that moment.
  auto fail = [&](const std::string& message) {
    throw ESongError(name + ":" + std::to_string(line) + ": " + message);
  };
  while (std::getline(in, raw)) {
    ++line;
    raw = raw.substr(0, raw.find('#'));
    std::istringstream words(raw);
    std::string head;
    if (!(words >> head)) continue;
    if (head == "rate") {
      if (!(words >> rate) || rate < 8000 || rate > 96000) fail("rate wants 8000 to 96000");
    } else if (head == "length") {
      if (!(words >> lengthMs) || lengthMs <= 0 || lengthMs > 5000) fail("length wants 1 to 5000 (ms)");
    } else if (head == "tone" || head == "noise") {
      Voice v;
      v.Noise = head == "noise";
      if (!v.Noise) {
        // A tone above half the sample rate cannot be represented by the samples.
        if (!(words >> v.StartHz) || v.StartHz <= 0 || v.StartHz > rate / 2) fail("tone wants a frequency in Hz");
        v.EndHz = v.StartHz;
      }
      std::string key;
      while (words >> key) {
        double value = 0;
        if (!(words >> value)) fail(key + " wants a number");
        if (key == "decay") {
          // The lower limit keeps the envelope from dividing by zero.
          v.DecayMs = std::max(0.1, value);
        } else if (key == "level") {
          v.Level = std::clamp(value, 0.0, 1.0);
        } else if (key == "glide" && !v.Noise) {
          v.EndHz = std::clamp(value, 1.0, rate / 2.0);
        } else {
          fail("unknown setting '" + key + "'");
        }
      }
      voices.push_back(v);
    } else {
      fail("unknown directive '" + head + "'");
    }
  }
  if (voices.empty()) throw ESongError(name + ": the sound has no tone and no noise");

  // Rounds down: 50 ms at 22050 samples a second gives 1102 samples.
  const size_t count = static_cast<size_t>(rate * lengthMs / 1000.0);
  std::vector<double> mix(count, 0.0);
  uint32_t seed = 12345;  // fixed, so the same source gives the same bytes
  for (const Voice& v : voices) {
    double phase = 0;
    for (size_t i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / rate;
      const double envelope = std::exp(-t * 1000.0 / v.DecayMs);
      double s = 0;
      if (v.Noise) {
        // The sequence relies on unsigned arithmetic wrapping at 32 bits. A second noise voice
        // carries on from where the first stopped, so the two differ.
        seed = seed * 1664525u + 1013904223u;
        // The upper 24 bits are scaled to the range from -1 up to just below 1.
        s = static_cast<double>(seed >> 8) / 8388608.0 - 1.0;
      } else {
        const double hz = v.StartHz + (v.EndHz - v.StartHz) * static_cast<double>(i) / static_cast<double>(count);
        // The phase is summed step by step, so a gliding tone changes pitch without jumps in the
        // wave.
        phase += 2 * M_PI * hz / rate;
        s = std::sin(phase);
      }
      mix[i] += s * envelope * v.Level;
    }
  }
  // A short fade at both ends keeps the effect free of clicks of its own.
  const size_t fade = std::min<size_t>(count / 2, static_cast<size_t>(rate / 2000));
  // At 22050 the fade lasts 11 samples, about half a millisecond. It is at most half the sound, so
  // the two ends cannot overlap, and for an empty sound the loop does not run.
  for (size_t i = 0; i < fade; ++i) {
    const double g = static_cast<double>(i) / static_cast<double>(fade);
    mix[i] *= g;
    mix[count - 1 - i] *= g;
  }
  double peak = 0;
  for (double s : mix) peak = std::max(peak, std::fabs(s));
  // Only turns down: a peak of 1.8 gives a gain of 0.5, while quiet sounds keep their level.
  const double gain = peak > 0.9 ? 0.9 / peak : 1.0;

  std::vector<uint8_t> out;
  const uint32_t dataBytes = static_cast<uint32_t>(count * 2);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  // The 36 counts the header bytes after this field: 4 for WAVE, 24 for the format chunk and 8 for
  // the head of the data chunk.
  Put32(out, 36 + dataBytes);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, static_cast<uint32_t>(rate));
  Put32(out, static_cast<uint32_t>(rate * 2));
  Put16(out, 2);
  Put16(out, 16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  Put32(out, dataBytes);
  for (double s : mix) {
    const auto v = static_cast<int16_t>(std::lround(std::clamp(s * gain, -1.0, 1.0) * 32767));
    Put16(out, static_cast<uint16_t>(v));
  }
  return out;
}

}  // namespace tarvel
