#include "platform/heap/Heap.h"

#ifdef BRINDLE_HEAP_JEMALLOC
#include <cstdint>
#include <jemalloc/jemalloc.h>

// Read by jemalloc when it starts: every arena and jemalloc's own metadata
// asks the kernel for transparent huge pages (madvise), which this kernel
// grants on request only.
extern "C" {
const char* malloc_conf = "thp:always,metadata_thp:always";
}

const char* Heap::Name() {
    return "jemalloc";
}

std::size_t Heap::BytesInUse() {
    // The statistics are a snapshot taken when the epoch advances.
    std::uint64_t epoch = 1;
    std::size_t size = sizeof(epoch);
    mallctl("epoch", &epoch, &size, &epoch, size);
    std::size_t allocated = 0;
    size = sizeof(allocated);
    if (mallctl("stats.allocated", &allocated, &size, nullptr, 0) != 0) return 0;
    return allocated;
}

#else
#include <malloc.h>

const char* Heap::Name() {
    return "system";
}

std::size_t Heap::BytesInUse() {
#if defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#else
    return 0;
#endif
}
#endif
