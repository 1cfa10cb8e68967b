/*
 * Turns a parsed song into the bytes of a MIDI file, held in memory. The header goes first, then a
 * conductor track, then the song's tracks in their own order. Each track starts as a list of
 * events at absolute ticks and passes through PutTrack, which sorts them, turns the ticks into
 * gaps and puts the chunk's size in front. Numbers of fixed width go out high byte first.
 */
#include "midi_writer.h"

#include <algorithm>
#include <string>

namespace tarvel {

namespace {

// Tick counts from the start of the song, not from the event before. Bytes holds the whole message
// with its status byte but without the gap in time, which PutTrack works out.
struct Event {
  int64_t Tick = 0;
  int Order = 0;  // at one tick: set-up first, then releases, then new notes
  std::vector<uint8_t> Bytes;
};

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

// Writes seven bits per byte, high group first, with the top bit set on all but the last byte. The
// groups are gathered from the low end and then emitted backwards: 480 is 3 * 128 + 96, so buf
// holds 60 83 in hex and the output is 83 60. Zero still gives one byte, and ten bytes are enough
// for 64 bits.
void PutVarLen(std::vector<uint8_t>& out, uint64_t v) {
  uint8_t buf[10];
  int n = 0;
  buf[n++] = static_cast<uint8_t>(v & 0x7F);
  while ((v >>= 7) != 0) buf[n++] = static_cast<uint8_t>(0x80 | (v & 0x7F));
  while (n > 0) out.push_back(buf[--n]);
}

std::vector<uint8_t> Meta(uint8_t type, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> b{0xFF, type};
  PutVarLen(b, data.size());
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

std::vector<uint8_t> Text(const std::string& s) { return {s.begin(), s.end()}; }

// Sorts the events (stably, so equal events keep their order) and frames them as one track
// that ends at the song's last tick, so every loop of the song has the same length.
void PutTrack(std::vector<uint8_t>& file, std::vector<Event> events, int64_t endTick) {
  // A release sorts ahead of a new note at the same tick; the other way round, the release of a
  // repeated key would cut off the note just struck.
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.Tick != b.Tick ? a.Tick < b.Tick : a.Order < b.Order;
  });
  // The body is built apart from the file because its size has to be written before it.
  std::vector<uint8_t> body;
  int64_t now = 0;
  for (const Event& e : events) {
    PutVarLen(body, static_cast<uint64_t>(e.Tick - now));
    body.insert(body.end(), e.Bytes.begin(), e.Bytes.end());
    now = e.Tick;
  }
  PutVarLen(body, static_cast<uint64_t>(std::max<int64_t>(0, endTick - now)));
  body.insert(body.end(), {0xFF, 0x2F, 0x00});
  file.insert(file.end(), {'M', 'T', 'r', 'k'});
  Put32(file, static_cast<uint32_t>(body.size()));
  file.insert(file.end(), body.begin(), body.end());
}

}  // namespace

std::vector<uint8_t> WriteMidiFile(const TSong& song) {
  const int64_t end = song.LengthTicks();
  std::vector<uint8_t> file{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
  const size_t trackCount = song.Tracks.size() + 1;
  file.push_back(static_cast<uint8_t>(trackCount >> 8));
  file.push_back(static_cast<uint8_t>(trackCount));
  file.push_back(static_cast<uint8_t>(kTicksPerQuarter >> 8));
  file.push_back(static_cast<uint8_t>(kTicksPerQuarter));

  // At tempo 100 this is 600000, or 0927C0 in hex, sent as the three bytes 09 27 C0. The tempo
  // must not be zero.
  const uint32_t microsPerQuarter = static_cast<uint32_t>(60000000 / song.Tempo);
  // The format stores the metre's bottom as a power of two, so 8 becomes 3.
  int denominatorPower = 0;
  while ((1 << denominatorPower) < song.MeterBottom) ++denominatorPower;
  std::vector<Event> conductor{
      {0, 0, Meta(0x03, Text(song.Title))},
      {0, 0,
       Meta(0x51, {static_cast<uint8_t>(microsPerQuarter >> 16), static_cast<uint8_t>(microsPerQuarter >> 8),
                   static_cast<uint8_t>(microsPerQuarter)})},
      {0, 0,
       Meta(0x58, {static_cast<uint8_t>(song.MeterTop), static_cast<uint8_t>(denominatorPower), 24, 8})},
  };
  PutTrack(file, conductor, end);

  for (const TSongTrack& t : song.Tracks) {
    const uint8_t ch = static_cast<uint8_t>(t.Channel);
    // These events share tick 0 and order 0, so the stable sort keeps them as listed, with the
    // reset ahead of the settings that follow it.
    std::vector<Event> events{
        {0, 0, Meta(0x03, Text(t.Name))},
        {0, 0, {static_cast<uint8_t>(0xB0 | ch), 121, 0}},  // reset controllers
        {0, 0, {static_cast<uint8_t>(0xC0 | ch), static_cast<uint8_t>(t.Program)}},
        {0, 0, {static_cast<uint8_t>(0xB0 | ch), 7, static_cast<uint8_t>(t.Volume)}},
        {0, 0, {static_cast<uint8_t>(0xB0 | ch), 10, static_cast<uint8_t>(t.Pan)}},
        {0, 0, {static_cast<uint8_t>(0xB0 | ch), 91, static_cast<uint8_t>(t.Reverb)}},
        {0, 0, {static_cast<uint8_t>(0xB0 | ch), 93, static_cast<uint8_t>(t.Chorus)}},
    };
    for (const TSongNote& n : t.Notes) {
      // No release may fall after the song's end, or the track would run longer than the others.
      const int64_t off = std::min(end, n.Start + n.Length);
      events.push_back({n.Start, 2,
                        {static_cast<uint8_t>(0x90 | ch), static_cast<uint8_t>(n.Key), static_cast<uint8_t>(n.Velocity)}});
      events.push_back({off, 1, {static_cast<uint8_t>(0x80 | ch), static_cast<uint8_t>(n.Key), 64}});
    }
    PutTrack(file, events, end);
  }
  return file;
}

}  // namespace tarvel
