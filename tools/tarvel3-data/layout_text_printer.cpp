/*
 * Turns the windows a controller holds into layout text by storing each component in a memory
 * stream and reading the stored values back as words. Print walks windows, their controls and the
 * controls' parts; Open handles one component and passes each property to Value, which calls
 * itself for lists. All of them append to the one string out_, so the calls must run in the order
 * of the text: Open, then the parts, then Close. Strings pass through QuoteSystemText, which turns
 * Windows-1250 bytes into UTF-8.
 */
#include "layout_text_printer.h"

#include "controller/component_writer.h"
#include "controller/controller.h"
#include "controller/stream_values.h"
#include "controls/ctrl_list.h"
#include "controls/vwin_control.h"
#include "platform/core/errors.h"
#include "platform/core/stream.h"
#include "platform/core/strings.h"

namespace tarvel {

namespace {

constexpr int kMaxPartDepth = 32;

// Bytes the code page leaves undefined, and control characters, are written as codes.
bool NeedsCode(uint8_t byte) {
  if (byte < 32 || byte == 127) return true;
  return byte == 0x81 || byte == 0x83 || byte == 0x88 || byte == 0x90 || byte == 0x98;
}

class TPrinter {
 public:
  // Meant for one call per printer: out_ is not cleared first, so a second call would append to
  // the first result.
  std::string Print(const TController& controller) {
    out_ += "layout " + QuoteSystemText(controller.LayoutName()) + "\n";
    out_ += "  images " + QuoteSystemText(controller.ImageLibName()) + " in " +
            QuoteSystemText(controller.ImageLibFolder()) + "\n";
    out_ += "  sounds " + QuoteSystemText(controller.SoundLibName()) + " in " +
            QuoteSystemText(controller.SoundLibFolder()) + "\n";
    const TWinList* windows = controller.WindowList();
    for (int i = 0; i < windows->Count(); ++i) {
      const TVWinControl* window = windows->Items(i);
      out_ += "\n";
      Open(*window, 0);
      for (const TVControl* control : window->Controls()->List()) Control(*control, 1);
      Close(0);
    }
    return out_;
  }

 private:
  void Indent(int level) { out_.append(static_cast<size_t>(level) * 2, ' '); }

  void Control(const TVControl& control, int level) {
    Open(control, level);
    // Bounds the recursion. Windows are at level 0 and their controls at 1, so a control at level
    // 32 is still printed, but without its parts.
    if (level < kMaxPartDepth) {
      for (const TVControl* part : control.SubControls().List()) Control(*part, level + 1);
    }
    Close(level);
  }

  void Close(int level) {
    Indent(level);
    out_ += "end\n";
  }

  // "object NAME: CLASS" and the properties the writer stores for the component.
  void Open(const TComponent& component, int level) {
    TMemoryStream image;
    TComponentWriter(image).WriteComponent(component);
    // Back to the start, so that the reader begins at the signature just written.
    image.SetPosition(0);
    TValueReader values(image);
    char signature[4];
    // The signature is read only to step over it; class name, name and properties follow in this
    // order, so the reads cannot be rearranged.
    values.ReadBytes(signature, 4);
    const std::string className = values.ReadStr();
    const std::string name = values.ReadStr();
    Indent(level);
    out_ += "object " + (name.empty() ? className : name + ": " + className) + "\n";
    while (!values.EndOfList()) {
      const std::string path = values.ReadStr();
      Indent(level + 1);
      out_ += path + " = ";
      Value(values, level + 1, 0);
      out_ += "\n";
    }
  }

  // Prints one value whose kind byte has not been read yet. level sets the indentation of
  // continuation lines, while depth counts enclosing lists and starts at 0 for each property.
  void Value(TValueReader& values, int level, int depth) {
    const TValueType type = values.ReadValueType();
    switch (type) {
      case TValueType::vaInt8:
      case TValueType::vaInt16:
      // The three widths print alike as decimal, so the stored width does not show in the text.
      case TValueType::vaInt32: out_ += std::to_string(values.ReadIntegerOfType(type)); return;
      case TValueType::vaString:
      case TValueType::vaLString: out_ += QuoteSystemText(values.ReadStringOfType(type)); return;
      case TValueType::vaIdent: out_ += values.ReadStr(); return;
      case TValueType::vaFalse: out_ += "False"; return;
      case TValueType::vaTrue: out_ += "True"; return;
      case TValueType::vaSet: {
        out_ += "[";
        bool first = true;
        // An empty name ends the set, so a set without members prints as [].
        for (std::string member = values.ReadStr(); !member.empty(); member = values.ReadStr()) {
          if (!first) out_ += ", ";
          out_ += member;
          first = false;
        }
        out_ += "]";
        return;
      }
      case TValueType::vaList: {
        // Checked before going deeper, so nested lists in a damaged stream cannot exhaust the
        // stack.
        if (depth >= kMaxValueDepth) throw EReadError("Invalid stream format");
        if (values.EndOfList()) {
          out_ += "()";
          return;
        }
        out_ += "(";
        while (!values.EndOfList()) {
          out_ += "\n";
          Indent(level + 1);
          Value(values, level + 1, depth + 1);
        }
        out_ += ")";
        return;
      }
      case TValueType::vaBinary: {
        static const char kHex[] = "0123456789ABCDEF";
        const std::string bytes = values.ReadChars(values.ReadLength());
        out_ += "{";
        for (size_t i = 0; i < bytes.size(); ++i) {
          // Starts a new line before bytes 0, 32, 64 and so on; empty data prints as {} on the
          // property's own line.
          if (i % 32 == 0) {
            out_ += "\n";
            Indent(level + 1);
          }
          const auto b = static_cast<uint8_t>(bytes[i]);
          // High half first: byte 10 gives 0A.
          out_ += kHex[b >> 4];
          out_ += kHex[b & 15];
        }
        out_ += "}";
        return;
      }
      default:
        // Collections and the kinds a layout never holds have no text form here.
        throw EReadError("Invalid stream format");
    }
  }

  std::string out_;
};

}  // namespace

std::string PrintLayoutText(const TController& controller) { return TPrinter().Print(controller); }

std::string QuoteSystemText(const std::string& text) {
  // Without this an empty string would print nothing, since quotes are opened only by a printable
  // character.
  if (text.empty()) return "''";
  std::string out;
  bool quoted = false;
  for (const char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    if (NeedsCode(byte)) {
      // A code stands outside the quotes, so an open run is closed first. The bytes A, 10, B
      // become 'A'#10'B', and a digit after a code is quoted, so it cannot be read as part of the
      // number.
      if (quoted) out += '\'';
      quoted = false;
      out += "#" + std::to_string(byte);
      continue;
    }
    if (!quoted) out += '\'';
    quoted = true;
    if (c == '\'') {
      out += "''";
    } else {
      out += Win1250ToUtf8(std::string(1, c));
    }
  }
  if (quoted) out += '\'';
  return out;
}

}  // namespace tarvel
