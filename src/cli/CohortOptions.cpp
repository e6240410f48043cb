#include "cli/CohortOptions.h"

#include "pipeline/StandardInput.h"

#include <algorithm>
#include <fstream>
#include <iostream>

namespace korvel::cli {

namespace {

std::optional<unsigned> wholeNumber(std::string_view text)
{
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    unsigned number = 0;
    for (const char c : text)
        number = number * 10 + static_cast<unsigned>(c - '0');
    return number;
}

void appendLines(std::istream& in, std::vector<std::string>& files)
{
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            files.push_back(std::move(line));
    }
}

} // namespace

std::optional<std::pair<unsigned, unsigned>> ParseShard(std::string_view text)
{
    const auto slash = text.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    const auto index = wholeNumber(text.substr(0, slash));
    const auto count = wholeNumber(text.substr(slash + 1));
    if (!index || !count || *index < 1 || *index > *count)
        return std::nullopt;
    return std::pair{*index, *count};
}

std::string AppendFileList(const std::string& listPath, std::vector<std::string>& files)
{
    if (IsStandardInput(listPath)) {
        appendLines(std::cin, files);
        return std::cin.bad() ? "--files-from: cannot read standard input" : "";
    }
    std::ifstream in(listPath, std::ios::binary);
    if (!in)
        return "--files-from: cannot open '" + listPath + "'";
    appendLines(in, files);
    return in.bad() ? "--files-from: cannot read '" + listPath + "'" : "";
}

std::vector<std::string> ShardOf(std::vector<std::string> files, unsigned index, unsigned count)
{
    std::vector<std::string> shard;
    for (std::size_t i = index - 1; i < files.size(); i += count)
        shard.push_back(std::move(files[i]));
    return shard;
}

std::string CohortOptionsFault(const CliOptions& options)
{
    const bool standardInput = std::any_of(options.files.begin(), options.files.end(), IsStandardInput);
    if (options.filesFrom && IsStandardInput(*options.filesFrom) && standardInput)
        return "--files-from - reads the list from standard input, which cannot also be a data file";
    // A population row needs every subject's fit: it is computed over the whole list.
    if (options.population && options.shardCount > 0)
        return "--population cannot be used with --shard: run it over the whole list (or on the merged "
               "table)";
    if (options.resume) {
        if (!options.output)
            return "--resume needs --output";
        if (options.format != OutputFormat::Csv)
            return "--resume needs --format csv";
        if (options.population)
            return "--population cannot be used with --resume";
        if (options.svgDir)
            return "--svg cannot be used with --resume";
        if (standardInput)
            return "--resume cannot read standard input again";
    }
    if (options.progress && options.quiet)
        return "--progress and --quiet exclude each other";
    return {};
}

std::string_view CohortUsageText()
{
    return "  --files-from LIST also analyse the files named in LIST, one a line (- for\n"
           "                    standard input)\n"
           "  --shard I/N       analyse only every N-th file from the I-th (1 <= I <= N);\n"
           "                    'korvel-cli merge' joins the shards' CSV files\n"
           "  --output FILE     write to FILE, through FILE.partial renamed when complete\n"
           "  --resume          with --output and --format csv: keep the rows FILE.partial\n"
           "                    (or FILE) holds, analyse the files still missing, append\n"
           "  --progress        show the progress line also when standard error is not a\n"
           "                    terminal\n"
           "  --quiet           print only errors: no warnings, progress or summary\n"
           "  merge OUT SHARD... (as the first argument) join the CSV files of the shards\n"
           "                    1/N ... N/N, in that order, into OUT as one run writes it\n";
}

} // namespace korvel::cli
