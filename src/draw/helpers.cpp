/*
 * Gathers small services: rectangle arithmetic, name comparison, finding a display or sound object
 * among a component's children, copying image lists, reading length-prefixed strings and a seeded
 * random generator. Both NameInList forms build on SameName, and the two Find functions on
 * LastOwnedOf. RandSeed is state shared by all callers of RandomBelow.
 */
#include "draw/helpers.h"

#include <algorithm>
#include <utility>

#include "platform/core/component.h"
#include "platform/core/errors.h"
#include "platform/core/path.h"
#include "platform/core/stream.h"
#include "platform/core/strings.h"
#include "platform/media/imagelist.h"
#include "platform/media/sound.h"
#include "platform/system/application.h"
#include "platform/system/display.h"
#include "platform/system/winapi.h"

namespace tarvel {

// r is changed even when the result is false, and may then be inverted: {0, 0, 10, 10} cut to {20,
// 0, 30, 10} becomes {20, 0, 10, 10}.
bool ClipRectTo(TRect& r, const TRect& bounds) {
  r.Left = std::max(r.Left, bounds.Left);
  r.Top = std::max(r.Top, bounds.Top);
  r.Right = std::min(r.Right, bounds.Right);
  r.Bottom = std::min(r.Bottom, bounds.Bottom);
  return r.Left < r.Right && r.Top < r.Bottom;
}

namespace {

// 32-bit subtraction that wraps instead of overflowing (coordinates may come from data files).
int32_t Minus(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }

}  // namespace

TRect RectRelativeTo(const TRect& r, const TRect& base) {
  return TRect{Minus(r.Left, base.Left), Minus(r.Top, base.Top), Minus(r.Right, base.Left), Minus(r.Bottom, base.Top)};
}

void SwapInts(int32_t& a, int32_t& b) { std::swap(a, b); }
int32_t IntMax(int32_t a, int32_t b) { return a > b ? a : b; }
int32_t IntMin(int32_t a, int32_t b) { return a < b ? a : b; }

std::string ExeDir() { return ProgramFolder() + "\\"; }

bool SameName(const std::string& a, const std::string& b) { return AnsiCompareText(a, b) == 0; }

bool NameInList(const std::string& name, const std::vector<std::string>& names) {
  bool found = false;
  for (const std::string& n : names) found = SameName(name, n) || found;
  return found;
}

bool NameInList(const std::string& name, std::initializer_list<const char*> names) {
  bool found = false;
  // The null test must come first, because building a std::string from a null pointer is
  // undefined.
  for (const char* n : names) found = (n != nullptr && SameName(name, n)) || found;
  return found;
}

namespace {

// Looks only at the components in owner's own list, not at what those own in turn. With several
// matches the last one wins.
template <class T>
T* LastOwnedOf(const TComponent* owner) {
  if (owner == nullptr) return nullptr;
  T* found = nullptr;
  for (TComponent* c : owner->ComponentList()) {
    if (T* t = dynamic_cast<T*>(c)) found = t;
  }
  return found;
}

}  // namespace

TCustomDXDraw* FindDXDraw(const TComponent* owner) { return LastOwnedOf<TCustomDXDraw>(owner); }
TDXSound* FindDXSound(const TComponent* owner) { return LastOwnedOf<TDXSound>(owner); }

TPoint CursorPos() { return GetCursorPos(); }

void ShowMessageBox(const std::string& text) { Application.MessageBox(text, "Message", MB_OK); }

void TerminateApp() { Application.Terminate(); }

TCustomDXImageList* CopyImageList(TCustomDXImageList* dest, const TCustomDXImageList* source) {
  if (dest == nullptr || source == nullptr) return dest;
  // The count is taken once, so a library copied into itself doubles instead of growing
  // without end.
  const int count = source->Items().Count();
  for (int i = 0; i < count; ++i) dest->Items().Add()->Assign(source->Items().Items(i));
  dest->Restore();
  return dest;
}

// Reads a kind byte, a length of one byte or of four, low byte first, and then the characters:
// length bytes 44, 1, 0, 0 mean 300. s is assigned only at the end, so it keeps its old value when
// a read throws.
void ReadStreamString(TStream& stream, std::string& s) {
  uint8_t kind = 0;
  stream.ReadBuffer(&kind, 1);
  uint32_t length = 0;
  if (kind == vaString) {
    uint8_t shortLength = 0;
    stream.ReadBuffer(&shortLength, 1);
    length = shortLength;
  } else if (kind == vaLString) {
    uint8_t bytes[4];
    stream.ReadBuffer(bytes, 4);
    length = uint32_t{bytes[0]} | (uint32_t{bytes[1]} << 8) | (uint32_t{bytes[2]} << 16) | (uint32_t{bytes[3]} << 24);
  } else {
    throw EReadError("Invalid property value");
  }
  // A length beyond the data left is a broken stream, told before anything is allocated.
  const int64_t left = stream.Size() - stream.Position();
  if (static_cast<int64_t>(length) > left) throw EReadError("Stream read error");
  std::string text(length, '\0');
  if (length > 0) stream.ReadBuffer(text.data(), length);
  s = std::move(text);
}

uint32_t RandSeed = 0;

// The seed advances even when n is not positive, so its sequence does not depend on the arguments.
// The upper 32 bits of the product lie in 0 to n - 1. From a seed of 0 with n = 100, the first
// call makes the seed 1 and returns 0, the second makes it 134775814 and returns 3.
int32_t RandomBelow(int32_t n) {
  RandSeed = RandSeed * 134775813u + 1u;
  if (n <= 0) return 0;
  return static_cast<int32_t>((uint64_t{RandSeed} * static_cast<uint32_t>(n)) >> 32);
}

}  // namespace tarvel
