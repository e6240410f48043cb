#include "input/FileBatches.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <sys/stat.h>
#include <thread>

namespace korvel {

namespace {

std::uint64_t SizeOf(const std::string& path)
{
    struct stat status
    {
    };
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return 0;
    return static_cast<std::uint64_t>(status.st_size);
}

} // namespace

std::vector<std::uint64_t> FileSizes(const std::vector<std::string>& paths, unsigned threads)
{
    std::vector<std::uint64_t> sizes(paths.size());
    // Runs of paths small enough to share the list out evenly, large enough that the
    // threads do not queue on the counter.
    constexpr std::size_t run = 64;
    std::atomic<std::size_t> next{0};
    const auto lookUp = [&] {
        for (std::size_t first = next.fetch_add(run); first < paths.size(); first = next.fetch_add(run)) {
            const std::size_t end = std::min(first + run, paths.size());
            for (std::size_t i = first; i < end; ++i)
                sizes[i] = SizeOf(paths[i]);
        }
    };
    const std::size_t helpers
        = std::min<std::size_t>(std::max(threads, 1U) - 1, (paths.size() + run - 1) / run);
    std::vector<std::jthread> pool;
    pool.reserve(helpers);
    for (std::size_t i = 0; i < helpers; ++i)
        pool.emplace_back(lookUp);
    lookUp();
    return sizes;
}

std::vector<std::size_t> ByteBatchEnds(const std::vector<std::uint64_t>& sizes, std::size_t parts,
                                       std::uint64_t maxBytes)
{
    std::vector<std::size_t> ends;
    if (sizes.empty())
        return ends;
    double total = 0;
    for (const std::uint64_t size : sizes)
        total += static_cast<double>(std::max<std::uint64_t>(size, 1));
    const double needed = std::ceil(total / static_cast<double>(std::max<std::uint64_t>(maxBytes, 1)));
    const auto count = static_cast<std::size_t>(
        std::clamp(std::max(static_cast<double>(parts), needed), 1.0, static_cast<double>(sizes.size())));
    double held = 0;
    std::size_t batch = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const auto size = static_cast<double>(std::max<std::uint64_t>(sizes[i], 1));
        const auto part = std::min(
            count - 1, static_cast<std::size_t>((held + size / 2) / total * static_cast<double>(count)));
        if (i > 0 && part != batch)
            ends.push_back(i);
        batch = part;
        held += size;
    }
    ends.push_back(sizes.size());
    return ends;
}

} // namespace korvel
