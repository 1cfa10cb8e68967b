#include "platform/core/heap_usage.h"

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define T3_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define T3_SANITIZER_ALLOCATOR 1
#endif
#endif

#if defined(T3_SANITIZER_ALLOCATOR)
// The sanitizers' allocator interface (sanitizer/allocator_interface.h, which only some
// compilers install).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace tarvel {

size_t HeapBytesInUse() {
#if defined(T3_SANITIZER_ALLOCATOR)
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

}  // namespace tarvel
