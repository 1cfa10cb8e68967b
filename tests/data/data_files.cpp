/*
 * Finds the built data files, dumps them as JSON through the data tool and reads basic facts out
 * of MIDI bytes. Dump records a test failure and returns a null JSON value when the tool cannot
 * run, fails or prints something unparsable. ReadMidi walks the header and then each track with a
 * small byte reader, stopping at the first broken rule with the reason in Problem, and works out
 * the playing time once all tracks are read.
 */
#include "data_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace tarvel::test {

std::string BinaryDir() {
  const char* dir = std::getenv("T3_BINARY_DIR");
  // An environment variable that is set but empty counts as unset and falls back to the
  // compiled-in directory.
  return dir != nullptr && *dir != '\0' ? dir : T3_BINARY_DIR;
}

std::string DataPath(const std::string& relative) { return BinaryDir() + "/DATA/" + relative; }

nlohmann::json Dump(const std::string& file) {
  const std::string command = "'" + BinaryDir() + "/tarvel3-data' dump '" + file + "' 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) {
    ADD_FAILURE() << "cannot run " << command;
    return nullptr;
  }
  std::string text;
  std::array<char, 4096> buffer;
  size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0) text.append(buffer.data(), n);
  const int status = pclose(pipe.release());
  if (status != 0) {
    ADD_FAILURE() << command << " failed: " << text;
    return nullptr;
  }
  // The last argument turns exceptions off, so bad input yields a discarded value, which is tested
  // next.
  nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) ADD_FAILURE() << command << " printed no JSON: " << text.substr(0, 200);
  return json.is_discarded() ? nullptr : json;
}

namespace {

// A cursor over bytes it does not own; the vector must outlive it. Be and At do no bounds check,
// so callers test Has or the track's end first.
class Reader {
 public:
  explicit Reader(const std::vector<uint8_t>& b) : b_(b) {}
  bool Has(size_t n) const { return pos_ + n <= b_.size(); }
  // Big-endian, as MIDI stores its numbers: the bytes 0x01 0xE0 give 480.
  uint32_t Be(int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | b_[pos_++];
    return v;
  }
  // Seven bits per byte, with the high bit meaning that more follow: 0x81 0x48 gives 1 * 128 + 72
  // = 200. A fourth byte that still has the high bit set is refused.
  bool VarLen(uint32_t& v) {
    v = 0;
    for (int i = 0; i < 4; ++i) {
      if (!Has(1)) return false;
      const uint8_t c = b_[pos_++];
      v = (v << 7) | (c & 0x7F);
      if ((c & 0x80) == 0) return true;
    }
    return false;
  }
  size_t Pos() const { return pos_; }
  void Seek(size_t p) { pos_ = p; }
  uint8_t At(size_t p) const { return b_[p]; }

 private:
  const std::vector<uint8_t>& b_;
  size_t pos_ = 0;
};

}  // namespace

TMidiFacts ReadMidi(const std::vector<uint8_t>& bytes) {
  TMidiFacts f;
  Reader r(bytes);
  auto fail = [&f](const std::string& why) {
    f.Valid = false;
    f.Problem = why;
    return f;
  };
  // The 14 bytes cover the whole header, so the three fields below need no check of their own.
  if (!r.Has(14) || r.Be(4) != 0x4D546864 || r.Be(4) != 6) return fail("no MThd header of 6 bytes");
  f.Format = static_cast<int>(r.Be(2));
  f.Tracks = static_cast<int>(r.Be(2));
  f.Division = static_cast<int>(r.Be(2));
  if (f.Format > 2 || f.Tracks < 1) return fail("bad format or track count");
  // Bit 15 marks a division in SMPTE frames, which the length formula below cannot use.
  if (f.Division <= 0 || (f.Division & 0x8000) != 0) return fail("not in ticks per quarter note");
  // Shared by all tracks and sorted by tick. The entry at 0 is MIDI's default of 120 beats per
  // minute, replaced if a track sets a tempo at tick 0.
  std::map<int64_t, uint32_t> tempos{{0, 500000}};  // tick -> microseconds per quarter
  std::vector<bool> channels(16, false);
  for (int t = 0; t < f.Tracks; ++t) {
    if (!r.Has(8) || r.Be(4) != 0x4D54726B) return fail("track " + std::to_string(t) + " has no MTrk header");
    const size_t length = r.Be(4);
    const size_t end = r.Pos() + length;
    if (end > bytes.size()) return fail("track " + std::to_string(t) + " runs past the file's end");
    int64_t tick = 0;
    uint8_t status = 0;
    bool ended = false;
    while (r.Pos() < end && !ended) {
      uint32_t delta = 0;
      if (!r.VarLen(delta)) return fail("bad delta time");
      tick += delta;
      if (!r.Has(1)) return fail("event cut off");
      // A byte without the high bit is already data: the previous status still applies, and the
      // byte is left unread for the event below. Meta and system exclusive events cannot be
      // continued this way.
      uint8_t first = r.At(r.Pos());
      if (first & 0x80) {
        status = first;
        r.Seek(r.Pos() + 1);
      } else if (status == 0 || status >= 0xF0) {
        return fail("running status without a status");
      }
      if (status == 0xFF) {
        if (!r.Has(1)) return fail("meta event cut off");
        const uint8_t type = static_cast<uint8_t>(r.Be(1));
        uint32_t len = 0;
        if (!r.VarLen(len) || r.Pos() + len > end) return fail("meta event runs past its track");
        if (type == 0x51 && len == 3) tempos[tick] = r.Be(3);
        else r.Seek(r.Pos() + len);
        if (type == 0x2F) ended = true;
      } else if (status == 0xF0 || status == 0xF7) {
        uint32_t len = 0;
        if (!r.VarLen(len) || r.Pos() + len > end) return fail("system exclusive runs past its track");
        r.Seek(r.Pos() + len);
      } else {
        const int kind = status & 0xF0;
        // Program change and channel pressure carry one data byte, the other channel events two.
        const int size = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
        if (r.Pos() + size > end) return fail("channel event cut off");
        const uint8_t a = r.At(r.Pos());
        const uint8_t b = size == 2 ? r.At(r.Pos() + 1) : 0;
        if ((a & 0x80) || (b & 0x80)) return fail("data byte with the high bit set");
        r.Seek(r.Pos() + size);
        if (kind == 0xC0 && std::find(f.Programs.begin(), f.Programs.end(), a) == f.Programs.end()) {
          f.Programs.push_back(a);
        }
        // A note-on with velocity 0 is a note-off by convention, so it neither counts nor marks
        // its channel as used.
        if (kind == 0x90 && b > 0) {
          ++f.NoteOns;
          channels[status & 0x0F] = true;
        }
      }
    }
    if (!ended) return fail("track " + std::to_string(t) + " has no end-of-track event");
    if (r.Pos() != end) return fail("track " + std::to_string(t) + " has bytes after its end");
    // The longest track sets the length of the piece.
    f.LastTick = std::max(f.LastTick, tick);
  }
  // Length: every stretch between tempo changes at its own tempo.
  double seconds = 0;
  int64_t from = 0;
  uint32_t tempo = 500000;
  for (const auto& [tick, micros] : tempos) {
    // Tempo changes at or after the last tick affect nothing. With division 480, a change to
    // 250000 at tick 960 and the end at 1920, the loop adds 1.0 second and the line after it 0.5.
    if (tick >= f.LastTick) break;
    seconds += static_cast<double>(tick - from) * tempo / 1e6 / f.Division;
    from = tick;
    tempo = micros;
  }
  seconds += static_cast<double>(f.LastTick - from) * tempo / 1e6 / f.Division;
  f.Seconds = seconds;
  for (int c = 0; c < 16; ++c)
    if (channels[c]) f.Channels.push_back(c);
  f.Valid = true;
  return f;
}

}  // namespace tarvel::test
