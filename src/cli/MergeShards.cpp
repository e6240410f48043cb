#include "cli/MergeShards.h"

#include "cli/CliRun.h"
#include "cli/CsvRows.h"
#include "output/AtomicFile.h"

#include <string_view>

namespace korvel::cli {

namespace {

struct Shard
{
    std::string path;
    std::string bytes;
    CsvRows rows;
};

int refuse(std::ostream& err, const std::string& fault, int status)
{
    err << "korvel-cli merge: " << fault << '\n';
    return status;
}

} // namespace

int RunMerge(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    if (arguments.size() < 2)
        return refuse(err, "usage: korvel-cli merge OUT SHARD...", ExitUsage);
    std::vector<Shard> shards;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        FileBytes read = ReadWholeFile(arguments[i]);
        if (!read.fault.empty())
            return refuse(err, read.fault, ExitFileFailed);
        Shard shard{arguments[i], std::move(read.bytes), {}};
        shard.rows = ReadCsvRows(shard.bytes);
        if (shard.rows.headerEnd == 0 || shard.rows.completeEnd != shard.bytes.size())
            return refuse(err, shard.path + ": ends within a row (an unfinished run?)", ExitFileFailed);
        if (!shards.empty() && shard.rows.header != shards.front().rows.header)
            return refuse(err, shard.path + ": its columns are not those of " + shards.front().path,
                          ExitFileFailed);
        shards.push_back(std::move(shard));
    }
    const std::size_t rounds = shards.front().rows.inputs.size();
    for (std::size_t i = 1; i < shards.size(); ++i) {
        const std::size_t count = shards[i].rows.inputs.size();
        const std::size_t before = shards[i - 1].rows.inputs.size();
        if (count > before || count + 1 < rounds)
            return refuse(err,
                          shards[i].path + " holds " + std::to_string(count) + " inputs after "
                              + std::to_string(before) + " in " + shards[i - 1].path
                              + ": not the shards 1/N ... N/N of one list, in order",
                          ExitFileFailed);
    }
    std::string merged(shards.front().bytes.substr(0, shards.front().rows.headerEnd));
    for (std::size_t round = 0; round < rounds; ++round)
        for (const Shard& shard : shards)
            if (round < shard.rows.inputs.size()) {
                const CsvInput& input = shard.rows.inputs[round];
                merged.append(shard.bytes, input.begin, input.end - input.begin);
            }
    const std::string& target = arguments[0];
    if (target == "-") {
        out << merged;
        out.flush();
        return out ? ExitAnalysed : refuse(err, "cannot write the output", ExitFileFailed);
    }
    if (const auto fault = WriteFileAtomically(target, merged))
        return refuse(err, *fault, ExitFileFailed);
    return ExitAnalysed;
}

} // namespace korvel::cli
