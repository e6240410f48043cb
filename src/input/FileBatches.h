#pragma once
// A list of files split into consecutive batches of about equal bytes, for tasks that
// each analyse one batch. A file system's status call costs microseconds, so a cohort's
// list of 100 000 paths is looked up on several threads.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace korvel {

// The size in bytes of each path, in order; 0 for one whose status cannot be had (its
// analysis names the reason) or that is not a regular file. `threads` of at least 1.
std::vector<std::uint64_t> FileSizes(const std::vector<std::string>& paths, unsigned threads);

// The ends of consecutive batches of the files of these sizes (each counted as at least
// one byte): `parts` batches of about equal bytes when there are as many files, more
// when batches of equal bytes would hold more than `maxBytes` each, never more batches
// than files. A file goes to the batch its bytes' midpoint falls in. Empty for no files.
std::vector<std::size_t> ByteBatchEnds(const std::vector<std::uint64_t>& sizes, std::size_t parts,
                                       std::uint64_t maxBytes);

} // namespace korvel
