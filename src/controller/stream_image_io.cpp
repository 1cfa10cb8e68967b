/*
 * Turns one control image into an object and back, with a new component reader or writer for each
 * call.
 */
#include "controller/stream_image_io.h"

#include "controller/component_writer.h"
#include "controls/vcontrol.h"
#include "platform/core/errors.h"

namespace tarvel {

TVControl* TStreamImageIO::ReadControlImage(TStream& stream) {
  TComponentReader reader(stream, registry_);
  if (on_reference_) reader.SetReferenceHandler(on_reference_);
  TComponent* component = reader.ReadComponent(nullptr);
  auto* control = dynamic_cast<TVControl*>(component);
  if (control == nullptr) {
    // No caller gets a pointer to this object once the error is thrown, so it is freed here.
    Free(component);
    throw EReadError("Invalid stream format");
  }
  return control;
}

void TStreamImageIO::WriteControlImage(TStream& stream, const TVControl& control) {
  TComponentWriter(stream, registry_).WriteComponent(control);
}

}  // namespace tarvel
