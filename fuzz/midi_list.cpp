// Reads arbitrary bytes as a MIDI list file and writes it back: every entry must survive a
// round trip with its name and exact bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "lists/midi_list.h"
#include "platform/core/errors.h"
#include "platform/core/stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tarvel;
  TMIDList list(nullptr);
  TBorrowedStream stream(data, static_cast<int64_t>(size));
  try {
    list.Items().LoadFromStream(stream);
  } catch (const Exception&) {
    return 0;
  }
  TMemoryStream written;
  list.Items().SaveToStream(written);
  written.SetPosition(0);
  TMIDList again(nullptr);
  again.Items().LoadFromStream(written);
  if (again.Items().Count() != list.Items().Count()) std::abort();
  for (int i = 0; i < list.Items().Count(); ++i) {
    if (again.Items().Items(i)->Name() != list.Items().Items(i)->Name()) std::abort();
    if (again.Items().Items(i)->MID()->Bytes() != list.Items().Items(i)->MID()->Bytes()) std::abort();
  }
  return 0;
}
