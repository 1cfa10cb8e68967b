/*
 * Writes a parsed layout as bytes by walking its object tree depth first, without creating any
 * component. TEncoder puts out the header, then for each window its image, its control count and
 * its controls, noting the stream position before each object and property. Those marks are
 * returned, and LineAtOffset searches them when a reader stops partway.
 */
#include "layout_encoder.h"

#include "controller/layout_io.h"
#include "controller/stream_values.h"
#include "platform/core/stream.h"
#include "platform/core/strings.h"

namespace tarvel {

namespace {

void WriteInt32(TStream& stream, int32_t value) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  stream.WriteBuffer(bytes, 4);
}

// Serves for one Encode call, which gives its marks away at the end. stream_ and values_ write to
// the same stream, so positions taken from stream_ also cover what values_ has written.
class TEncoder {
 public:
  TEncoder(TMemoryStream& stream) : stream_(stream), values_(stream) {}

  std::vector<TSourceMark> Encode(const TLayoutSource& source) {
    TLayoutHeader header;
    header.WindowCount = static_cast<int32_t>(source.Windows.size());
    header.LayoutName = source.Name;
    header.ImageLibName = source.ImageLibName;
    header.ImageLibFolder = source.ImageLibFolder;
    header.SoundLibName = source.SoundLibName;
    header.SoundLibFolder = source.SoundLibFolder;
    WriteLayoutHeader(stream_, header);
    for (const TSourceObject& window : source.Windows) {
      Image(window);
      WriteInt32(stream_, static_cast<int32_t>(window.Children.size()));
      for (const TSourceObject& control : window.Children) Control(control);
    }
    return std::move(marks_);
  }

 private:
  // Must be called before the item's first byte is written; LineAtOffset relies on marks being in
  // stream order.
  void Mark(int line) { marks_.push_back(TSourceMark{stream_.Position(), line}); }

  // A control's image, then its extra data: the count of its parts and each part likewise.
  void Control(const TSourceObject& control) {
    Image(control);
    WriteInt32(stream_, static_cast<int32_t>(control.Children.size()));
    for (const TSourceObject& part : control.Children) Control(part);
  }

  // Writes one object without its nested ones. Control and Encode put those after the image,
  // behind a count, which is why the child list inside the image is closed at once.
  void Image(const TSourceObject& object) {
    Mark(object.Line);
    values_.WriteBytes("TPF0", 4);
    values_.WriteStr(object.ClassName);
    values_.WriteStr(object.Name);
    for (const TSourceProperty& property : object.Properties) {
      Mark(property.Line);
      values_.WriteStr(property.Path);
      Value(property.Value);
    }
    values_.WriteListEnd();  // end of properties
    values_.WriteListEnd();  // end of children
  }

  void Value(const TSourceValue& value) {
    switch (value.Type) {
      case TSourceValue::Kind::Integer: values_.WriteInteger(value.Integer); return;
      case TSourceValue::Kind::String: values_.WriteString(value.Text); return;
      case TSourceValue::Kind::Ident:
        // The text has no separate syntax for booleans, so these two names are picked out here and
        // written as boolean values; other names go out as identifiers.
        if (SameText(value.Text, "True") || SameText(value.Text, "False")) {
          values_.WriteBoolean(SameText(value.Text, "True"));
        } else {
          values_.WriteIdent(value.Text);
        }
        return;
      case TSourceValue::Kind::Set: values_.WriteSet(value.Members); return;
      case TSourceValue::Kind::Binary:
        values_.WriteBinary(std::vector<uint8_t>(value.Text.begin(), value.Text.end()));
        return;
      case TSourceValue::Kind::List:
        // A list carries no count, only an end marker: (1 2) becomes begin, 1, 2, end. Without the
        // marker a reader would take what follows for more items.
        values_.WriteListBegin();
        for (const TSourceValue& item : value.Items) Value(item);
        values_.WriteListEnd();
        return;
    }
  }

  TMemoryStream& stream_;
  TValueWriter values_;
  std::vector<TSourceMark> marks_;
};

}  // namespace

std::vector<TSourceMark> EncodeLayout(const TLayoutSource& source, TMemoryStream& stream) {
  return TEncoder(stream).Encode(source);
}

int LineAtOffset(const std::vector<TSourceMark>& marks, int64_t position) {
  int line = 0;
  for (const TSourceMark& mark : marks) {
    if (mark.Offset >= position) break;
    line = mark.Line;
  }
  return line;
}

}  // namespace tarvel
