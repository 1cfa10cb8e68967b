// Reads arbitrary bytes as a component image through the class registry (the first byte
// chooses: create the named class, or read a component resource into a list wrapper). What
// was read must write back and read again to the same properties.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "controller/component_json.h"
#include "controller/component_reader.h"
#include "controller/component_writer.h"
#include "lists/list_classes.h"
#include "lists/text_list.h"
#include "platform/core/errors.h"
#include "platform/core/stream.h"
#include "platform/registry/class_registry.h"

namespace {

struct FreeComponent {
  void operator()(tarvel::TComponent* c) const { tarvel::Free(c); }
};
using Owned = std::unique_ptr<tarvel::TComponent, FreeComponent>;

void CheckRoundTrip(const tarvel::TComponent& read, tarvel::TComponent& fresh) {
  using namespace tarvel;
  TMemoryStream written;
  TComponentWriter(written).WriteComponent(read);
  written.SetPosition(0);
  TComponentReader(written).ReadRootInto(fresh);
  if (PropertiesToJson(fresh) != PropertiesToJson(read)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tarvel;
  if (size == 0) return 0;
  RegisterListClasses();
  TBorrowedStream stream(data + 1, static_cast<int64_t>(size - 1));
  if (data[0] & 1) {
    TTextList list(nullptr);
    Owned wrapper(new TTextCollectionComponent(nullptr));
    static_cast<TTextCollectionComponent*>(wrapper.get())->SetList(&list.Items());
    try {
      TComponentReader(stream).ReadResourceInto(*wrapper);
    } catch (const Exception&) {
      return 0;
    }
    TTextList again(nullptr);
    Owned fresh(new TTextCollectionComponent(nullptr));
    static_cast<TTextCollectionComponent*>(fresh.get())->SetList(&again.Items());
    CheckRoundTrip(*wrapper, *fresh);
    return 0;
  }
  Owned read;
  try {
    read.reset(TComponentReader(stream).ReadComponent(nullptr));
  } catch (const Exception&) {
    return 0;
  }
  // The wrappers' List refers to nothing when they are made by the registry.
  Owned fresh(TClassRegistry::Instance().Create(read->ClassName(), nullptr));
  CheckRoundTrip(*read, *fresh);
  return 0;
}
