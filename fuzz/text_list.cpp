// Reads arbitrary bytes as a text list file and writes it back: every entry must survive a
// round trip with its name and lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "lists/list_json.h"
#include "lists/text_list.h"
#include "platform/core/errors.h"
#include "platform/core/stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tarvel;
  TTextList list(nullptr);
  TBorrowedStream stream(data, static_cast<int64_t>(size));
  try {
    list.Items().LoadFromStream(stream);
  } catch (const Exception&) {
    return 0;
  }
  TMemoryStream written;
  list.Items().SaveToStream(written);
  written.SetPosition(0);
  TTextList again(nullptr);
  again.Items().LoadFromStream(written);
  if (TextListToJson(again.Items()) != TextListToJson(list.Items())) std::abort();
  for (int i = 0; i < list.Items().Count(); ++i) {
    if (list.Items().IndexOf(list.Items().Items(i)->Name()) < 0) std::abort();
  }
  return 0;
}
