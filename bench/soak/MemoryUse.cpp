#include "MemoryUse.h"

#include <fstream>
#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace korvel::soak {

MemoryUse CurrentMemoryUse()
{
    MemoryUse use;
    // statm: total program size, then resident pages.
    std::ifstream statm("/proc/self/statm");
    long long sizePages = 0;
    long long residentPages = 0;
    if (statm >> sizePages >> residentPages)
        use.residentBytes = residentPages * sysconf(_SC_PAGESIZE);
#if defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    // Small blocks in the arenas plus the large ones mapped on their own.
    use.heapInUseBytes = static_cast<long long>(info.uordblks + info.hblkhd);
#endif
    return use;
}

} // namespace korvel::soak
