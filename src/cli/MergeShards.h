#pragma once
// korvel-cli merge OUT SHARD...: joins the CSV outputs of --shard 1/N ... N/N, given in
// that order, into the bytes one run over the whole list writes. Shard I holds the
// inputs I, I + N, ..., so the merge takes one input (its run of rows) from each shard
// in turn. The headers must be one; a shard must hold no cut-off row, and the shards'
// numbers of inputs must be those of such a split (each at most one fewer than the
// first, none more than the one before). OUT is written atomically; "-" is standard
// output.

#include <ostream>
#include <string>
#include <vector>

namespace korvel::cli {

// arguments: what follows "merge". Returns the exit status.
int RunMerge(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

} // namespace korvel::cli
