#pragma once
// The heap of the editor's programs.
//
// The programs (the editor and the benchmark driver) link jemalloc when the
// build has it (CMake option BRINDLE_JEMALLOC, on by default, off under the
// sanitizers). Its arenas are put on transparent huge pages: an editor
// holding a million items touches hundreds of MiB, and taking those a 4 KiB
// page at a time costs more than building the items on a virtual machine.
// Libraries and tests do not link this; they use the system heap.

#include <cstddef>

namespace Heap {

// Name of the heap in use: "jemalloc" or "system".
const char* Name();

// Bytes handed out by the heap and not yet freed (0 when the heap cannot
// tell).
std::size_t BytesInUse();

} // namespace Heap
