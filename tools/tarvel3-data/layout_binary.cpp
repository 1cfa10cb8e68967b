/*
 * Saves a live controller's layout by one forward pass over its windows and their controls. Counts
 * go out ahead of the items they announce, and nothing is patched afterwards, so the order of the
 * writes is the file format.
 */
#include "layout_binary.h"

#include "controller/component_writer.h"
#include "controller/controller.h"
#include "controller/layout_io.h"
#include "controller/stream_image_io.h"
#include "controls/ctrl_list.h"
#include "controls/vwin_control.h"
#include "platform/core/stream.h"

namespace tarvel {

void WriteLayoutFile(const TController& controller, TStream& stream) {
  const TWinList* windows = controller.WindowList();
  TLayoutHeader header;
  header.WindowCount = windows->Count();
  header.LayoutName = controller.LayoutName();
  header.ImageLibName = controller.ImageLibName();
  header.SoundLibName = controller.SoundLibName();
  header.ImageLibFolder = controller.ImageLibFolder();
  header.SoundLibFolder = controller.SoundLibFolder();
  WriteLayoutHeader(stream, header);

  TStreamImageIO io;
  for (int i = 0; i < windows->Count(); ++i) {
    const TVWinControl* window = windows->Items(i);
    TComponentWriter(stream).WriteComponent(*window);
    const TCtrlList* controls = window->Controls();
    const int32_t count = controls->Count();
    // Low byte first, whatever the host's byte order: 258 becomes 02 01 00 00.
    const uint8_t bytes[4] = {static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8),
                              static_cast<uint8_t>(count >> 16), static_cast<uint8_t>(count >> 24)};
    stream.WriteBuffer(bytes, 4);
    for (const TVControl* control : controls->List()) {
      // The image must precede the extra data, the same order in which EncodeLayout writes a
      // control and its parts.
      io.WriteControlImage(stream, *control);
      control->WriteExtra(stream, io);
    }
  }
}

}  // namespace tarvel
