/*
 * Builds a message in two passes: the first only measures it, the second writes it.
 */
#include "platform/core/errors.h"

#include <cstdarg>
#include <cstdio>

namespace tarvel {

std::string Format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  va_list again;
  // The first pass consumes args, so the second needs its own copy.
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, fmt, args);
  va_end(args);
  std::string result;
  if (length > 0) {
    result.resize(static_cast<size_t>(length) + 1);
    std::vsnprintf(result.data(), result.size(), fmt, again);
    result.resize(static_cast<size_t>(length));
  }
  va_end(again);
  return result;
}

}  // namespace tarvel
