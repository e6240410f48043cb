#pragma once
// The process's memory at one moment, in bytes: the resident set from /proc/self/statm,
// and the heap the allocator has handed out and not yet had back (glibc's mallinfo2;
// -1 where it is not available). Resident is -1 when statm cannot be read.

namespace korvel::soak {

struct MemoryUse
{
    long long residentBytes = -1;
    long long heapInUseBytes = -1;
};

MemoryUse CurrentMemoryUse();

} // namespace korvel::soak
