// The component-stream reader and writer as the controls see them when they read and write
// their parts (IComponentImageIO): one control image at a time, through the class registry.
#pragma once

#include "controller/component_reader.h"
#include "controls/component_image_io.h"

namespace tarvel {

class TClassRegistry;

class TStreamImageIO : public IComponentImageIO {
 public:
  // The registry defaults to the process's one.
  explicit TStreamImageIO(TClassRegistry* registry = nullptr) : registry_(registry) {}

  // References in the parts are left unresolved unless a handler is given.
  void SetReferenceHandler(TReferenceHandler handler) { on_reference_ = std::move(handler); }

  // A class that is registered but is not a control is refused with "Invalid stream
  // format" (the object is destroyed first).
  TVControl* ReadControlImage(TStream& stream) override;
  void WriteControlImage(TStream& stream, const TVControl& control) override;

 private:
  TClassRegistry* registry_;  // not owned; nullptr: the process's registry
  TReferenceHandler on_reference_;
};

}  // namespace tarvel
