#include "arguments.h"

#include "platform/core/errors.h"

namespace tarvel {

TArguments ParseArguments(int argc, char** argv) {
  TArguments args;
  bool onlyFiles = false;  // after "--" every argument is a file
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto value = [&](const char* option) {
      if (i + 1 >= argc) throw Exception(std::string("The option ") + option + " needs a value (see --help)");
      return std::string(argv[++i]);
    };
    if (!onlyFiles && arg.size() > 1 && arg[0] == '-') {
      if (arg == "--") {
        onlyFiles = true;
      } else if (arg == "-h" || arg == "--help") {
        args.Help = true;
      } else if (arg == "--version") {
        args.Version = true;
      } else if (arg == "-o" || arg == "--output") {
        args.Output = value("-o");
      } else if (arg == "--size") {
        args.Size = value("--size");
      } else if (arg == "--all") {
        args.All = true;
      } else {
        throw Exception("Unknown option " + arg + " (see --help)");
      }
      continue;
    }
    if (args.Command.empty()) {
      args.Command = arg;
    } else {
      args.Files.push_back(arg);
    }
  }
  if (args.Command == "help") args.Help = true;
  return args;
}

// Returns a string literal, which lives as long as the program and must not be freed. The option
// names and their short forms are spelled out again here, so a change in ParseArguments needs a
// matching change in this text.
const char* UsageText() {
  // In a raw string, line breaks, quotes and indentation are printed exactly as typed.
  return R"(Usage: tarvel3-data COMMAND [ARGUMENTS]

Reads and builds the data files of Tarvel 3 with the game's own readers and writers.
Paths are host paths, relative ones taken from the working folder. Outputs are written
whole or not at all. Errors go to standard error with exit status 1.

Commands:
  dump FILE
      Prints as JSON what the game reads from FILE. The kind follows the extension
      (any case): .vwp layout, .vtx text list, .vml MIDI list, .vtl image library,
      .vsl sound library, .ini configuration file.

  build-layout TEXT -o FILE.VWP
      Compiles a layout written in the text form (UTF-8) to a layout file:
        layout 'NAME'
          images 'NAME' in 'FOLDER'
          sounds 'NAME' in 'FOLDER'
        object WIN_NAME: TVForm
          Left = 250
          Tile.Caption = 'Main menu'
          Font.Style = [fsBold]
          object Btn_EXIT: TVButton
            Caption = 'Exit'
          end
        end
      Top-level objects are windows, objects inside a window its controls, objects
      inside a control its parts. Values: integers (or $hex), 'strings' ('' for a
      quote, #233 for a character code, pieces joined by +), identifiers (colour and
      enumeration names), True/False, sets [a, b], lists ( 'one' 'two' ), binary data
      { 0A1B }. "object CLASS" without a name is an unnamed object; // starts a comment.

  layout-text FILE.VWP
      Prints a layout file in the text form; build-layout of that text gives a file
      that dumps to the same JSON.

  build-texts -o OUT.VTX FILE...
      A text list: each FILE (UTF-8 text) is one entry named by its base name without
      extension, its lines the entry's lines.

  build-midi -o OUT.VML FILE...
      A MIDI list: each FILE is a Standard MIDI File, stored unchanged, named by its
      base name without extension.

  build-images MANIFEST -o OUT.VTL
      An image library. Each manifest line describes one picture:
        NAME FILE.png PATTERN_W PATTERN_H TRANSPARENT [TRANSPARENT_COLOR]
      NAME may be quoted ('Red Mage') to hold spaces; FILE is relative to the
      manifest; PATTERN_W and PATTERN_H are the pattern cell size (0: the whole
      picture); TRANSPARENT is 0 or 1; TRANSPARENT_COLOR is $BBGGRR or a colour name
      such as clFuchsia (default clBlack). # starts a comment.

  build-sounds -o OUT.VSL FILE.wav...
      A sound library of PCM WAV files (8 or 16 bits, mono or stereo), each named by
      its base name without extension.

  render LAYOUT.VWP WINDOW -o FILE.png [--size WxHxBITS]
  render LAYOUT.VWP --all -o DIR [--size WxHxBITS]
      Loads the layout with its libraries as the game does on a headless display of
      that size (default 800x600x32; BITS 16 or 32), shows the DESK window if there is
      one, then the window (centred when ShowCentered), paints one frame and saves
      what the screen shows as PNG. With --all, DIR/WINDOW.png for every window.
      TrueType files beside the layout are added to the fonts first, as the game adds
      its own.

  help, --help
      Prints this text.

  --version
      Prints the release of Tarvel 3 this tool belongs to.
)";
}

}  // namespace tarvel
