/*
 * Walks the chunks of a RIFF WAVE file held in memory and copies out its sample format and sample
 * bytes. The format chunk must come before the data chunk, unknown chunks are skipped, and the
 * walk ends at the first data chunk. Each problem is raised as an exception that starts with the
 * caller's label.
 */
#include "wav_file.h"

#include <cstring>

#include "platform/core/errors.h"

namespace tarvel {

namespace {

// RIFF numbers are little-endian; building them from bytes works on any host byte order and
// alignment.
uint32_t U32(const uint8_t* p) { return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24; }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

TWavFile ParseWavFile(const std::vector<uint8_t>& bytes, const std::string& label) {
  const auto fail = [&](const std::string& why) -> void { throw Exception(label + ": " + why); };
  // The size test comes first so that the comparisons stay inside the buffer.
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    fail("not a WAV file (no RIFF WAVE header)");
  TWavFile wav;
  bool haveFormat = false;
  bool haveData = false;
  size_t pos = 12;
  while (pos + 8 <= bytes.size() && !haveData) {
    const uint8_t* chunk = bytes.data() + pos;
    const uint32_t size = U32(chunk + 4);
    const size_t body = pos + 8;
    // The loop condition keeps body within the file, so the subtraction cannot wrap; adding size
    // to body instead could overflow where size_t has 32 bits.
    if (size > bytes.size() - body) fail("a chunk runs past the end of the file");
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16) fail("the format chunk is too short");
      const uint8_t* f = bytes.data() + body;
      uint16_t tag = U16(f);
      // The extensible header names its real format in the first two bytes of its GUID.
      if (tag == kFormatExtensible && size >= 40) tag = U16(f + 24);
      if (tag != kFormatPcm) fail("only uncompressed PCM is supported");
      wav.Format.Channels = U16(f + 2);
      wav.Format.SamplesPerSec = static_cast<int>(U32(f + 4));
      wav.Format.BitsPerSample = U16(f + 14);
      if (wav.Format.Channels != 1 && wav.Format.Channels != 2) fail("only mono and stereo are supported");
      if (wav.Format.BitsPerSample != 8 && wav.Format.BitsPerSample != 16) fail("only 8 and 16 bit samples are supported");
      // The rate is tested as unsigned, because a value above the int range may look negative in
      // the format field.
      if (U32(f + 4) < 1 || U32(f + 4) > 384000) fail("the sample rate must be 1 to 384000");
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) fail("the data chunk comes before the format chunk");
      wav.Data.assign(bytes.begin() + static_cast<std::ptrdiff_t>(body),
                      bytes.begin() + static_cast<std::ptrdiff_t>(body + size));
      haveData = true;
    }
    // A chunk of 5 bytes with its body at 44 puts the next header at 44 + 5 + 1 = 50.
    pos = body + size + (size & 1);  // chunks are padded to an even length
  }
  if (!haveFormat) fail("no format chunk");
  if (!haveData) fail("no data chunk");
  return wav;
}

}  // namespace tarvel
