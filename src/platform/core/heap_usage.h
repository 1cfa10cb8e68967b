// How much memory the program holds from its heap, as the allocator counts it: the bytes in
// use by the program's own allocations, not what the allocator keeps back for later, so the
// figure moves only with what the program allocates and frees. Under a sanitizer it is the
// sanitizer's allocator that counts (memory it holds back after a free is not in use).
#pragma once

#include <cstddef>

namespace tarvel {

size_t HeapBytesInUse();

}  // namespace tarvel
