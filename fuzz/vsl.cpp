// Reads arbitrary bytes as a sound library and writes it back: what was read must survive a
// round trip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/core/errors.h"
#include "platform/core/stream.h"
#include "platform/media/wavelist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tarvel;
  TDXWaveList library(nullptr);
  TBorrowedStream stream(data, static_cast<int64_t>(size));
  try {
    library.LoadFromStream(stream);
  } catch (const Exception&) {
    return 0;
  }
  TMemoryStream written;
  library.SaveToStream(written);
  written.SetPosition(0);
  TDXWaveList again(nullptr);
  again.LoadFromStream(written);
  if (again.Count() != library.Count()) std::abort();
  for (int i = 0; i < library.Count(); ++i) {
    if (again.Items().Items(i)->Data() != library.Items().Items(i)->Data()) std::abort();
  }
  return 0;
}
