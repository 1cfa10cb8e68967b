// Reading and writing single component images, as the controls need them for their parts
// (the extra data that follows a control in a layout). The component-stream reader and writer
// live above the controls; they hand the controls this small interface.
#pragma once

namespace tarvel {

class TStream;
class TVControl;

class IComponentImageIO {
 public:
  virtual ~IComponentImageIO() = default;
  // Reads one component image at the stream's position, creating a control of the class it
  // names with no owner component. Raises the reader's errors ("Class %s not found", "Stream
  // read error", ...). The caller owns the result.
  virtual TVControl* ReadControlImage(TStream& stream) = 0;
  // Writes the component image of control.
  virtual void WriteControlImage(TStream& stream, const TVControl& control) = 0;
};

}  // namespace tarvel
