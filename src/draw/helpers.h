// Small free functions shared across the system: integer and rectangle arithmetic, name
// comparison, finding the display and sound components of an owner, reading one string value
// of a component stream, thin calls into the application object, and the program's one
// pseudo-random generator.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/core/types.h"

namespace tarvel {

class TComponent;
class TCustomDXDraw;
class TDXSound;
class TCustomDXImageList;
class TStream;

// r becomes its intersection with bounds; true when the result is not empty. r is changed
// also when the result is false.
bool ClipRectTo(TRect& r, const TRect& bounds);
// r moved so that base's top-left becomes the origin.
TRect RectRelativeTo(const TRect& r, const TRect& base);
void SwapInts(int32_t& a, int32_t& b);
int32_t IntMax(int32_t a, int32_t b);
int32_t IntMin(int32_t a, int32_t b);

// The program's folder followed by a backslash; data files are named relative to it
// (ExeDir() + "DATA\\MIDI.VML").
std::string ExeDir();

// Equal ignoring case by the Windows-1250 table: how windows, controls, list entries and
// pictures are found by name.
bool SameName(const std::string& a, const std::string& b);
// True when name is SameName with at least one element; false for an empty list.
bool NameInList(const std::string& name, const std::vector<std::string>& names);
bool NameInList(const std::string& name, std::initializer_list<const char*> names);

// The last of owner's components (in component order) that is a display, resp. a sound
// component; nullptr when there is none or owner is nullptr.
TCustomDXDraw* FindDXDraw(const TComponent* owner);
TDXSound* FindDXSound(const TComponent* owner);

// Value kinds of the component-stream encoding that carry an 8-bit text.
inline constexpr uint8_t vaString = 6;    // length byte, then the bytes
inline constexpr uint8_t vaLString = 12;  // 4-byte little-endian length, then the bytes
// Reads one string value at the stream's position and leaves the stream just after it.
// Raises EReadError "Stream read error" when the stream ends early and "Invalid property
// value" for a value of another kind (the stream is then left just after the kind byte).
void ReadStreamString(TStream& stream, std::string& s);

// The cursor in screen coordinates.
TPoint CursorPos();
// A modal message box with the text, the caption "Message" and an OK button.
void ShowMessageBox(const std::string& text);
// Asks the application to end; the loop stops after the current message.
void TerminateApp();
// Appends a copy of every picture of source to dest, in order, then restores dest's pictures
// (their surfaces are remade on dest's display). Returns dest.
TCustomDXImageList* CopyImageList(TCustomDXImageList* dest, const TCustomDXImageList* source);

// The seed of the program's one generator: 0 at start, never reseeded by the program, so
// every run draws the same sequence.
extern uint32_t RandSeed;
// Advances the seed (seed * 134775813 + 1 modulo 2^32) and returns the high 32 bits of the
// 64-bit product seed * n: 0 <= result < n. For n <= 0 the seed still advances and the result
// is 0.
int32_t RandomBelow(int32_t n);

}  // namespace tarvel
