// Writes the data files that bench/run hands to korvel-cli:
//   korvel-bench-datafile cycles PATH MEGABYTES   cycles of 240 values (24 h at 6 min)
//   korvel-bench-datafile longest PATH            4801 values (600.125 h at 7.5 min)
//   korvel-bench-datafile hourly PATH             24 hourly values (one day)
//   korvel-bench-datafile year PATH               a year of values a second apart
//                                                 (31 536 000 lines, 8760 cycles of an hour)
//   korvel-bench-datafile many FOLDER COUNT       COUNT files of 24 hourly values,
//                                                 FOLDER/day00000.txt and on
//   korvel-bench-datafile table PATH MEGABYTES    an ISO table of 5 value columns, a row a minute
//   korvel-bench-datafile cohort FOLDER COUNT     COUNT recordings of 7 days at 1 minute (10 080
//                                                 values), FOLDER/r00000.txt and on, each its own
//                                                 subject, and FOLDER/list.txt naming them
//   korvel-bench-datafile cohort-long FOLDER COUNT PER_FILE
//                                                 the same COUNT recordings as long tables of
//                                                 PER_FILE subjects each (subject, time, value),
//                                                 FOLDER/long000.csv and on, and FOLDER/list.txt
// and prints the number of whole cycles written and the size in bytes (in all).

#include "BenchData.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>

namespace {

// Writes `files` files into folder, named by nameFormat with their number, and
// folder/list.txt naming them in order; their sizes summed.
korvel::bench::WrittenFile
writeListedFiles(const std::filesystem::path& folder, long files, const char* nameFormat,
                 const std::function<korvel::bench::WrittenFile(long, const std::filesystem::path&)>& write)
{
    korvel::bench::WrittenFile written;
    std::ofstream list(folder / "list.txt", std::ios::binary);
    for (long k = 0; k < files; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, nameFormat, k);
        const korvel::bench::WrittenFile file = write(k, folder / name);
        written.bytes += file.bytes;
        written.cycles += file.cycles;
        written.values += file.values;
        list << (folder / name).string() << "\n";
    }
    if (!list.flush())
        throw std::runtime_error("cannot write " + (folder / "list.txt").string());
    return written;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace korvel::bench;
    const std::string usage
        = "usage: korvel-bench-datafile cycles PATH MEGABYTES | longest PATH | hourly "
          "PATH | year PATH | many FOLDER COUNT"
          " | table PATH MEGABYTES | cohort FOLDER COUNT | cohort-long FOLDER COUNT PER_FILE";
    try {
        const std::string kind = argc > 1 ? argv[1] : "";
        WrittenFile written;
        if (kind == "cycles" && argc == 4) {
            const auto megabytes = std::stoull(argv[3]);
            written = WriteCycleFile(argv[2], megabytes * 1'000'000, 240);
        } else if (kind == "table" && argc == 4) {
            written = WriteIsoTable(argv[2], std::stoull(argv[3]) * 1'000'000, 5);
        } else if (kind == "longest" && argc == 3) {
            written = WriteValuesFile(argv[2], 4801, 4801);
        } else if (kind == "hourly" && argc == 3) {
            written = WriteValuesFile(argv[2], 24, 24);
        } else if (kind == "year" && argc == 3) {
            written = WriteValuesFile(argv[2], 365L * 24 * 3600, 3600);
        } else if (kind == "many" && argc == 4) {
            const long count = std::stol(argv[3]);
            for (long k = 0; k < count; ++k) {
                char name[32];
                std::snprintf(name, sizeof name, "day%05ld.txt", k);
                const WrittenFile day = WriteValuesFile(std::filesystem::path(argv[2]) / name, 24, 24);
                written.bytes += day.bytes;
                written.cycles += day.cycles;
                written.values += day.values;
            }
        } else if (kind == "cohort" && argc == 4) {
            written = writeListedFiles(
                argv[2], std::stol(argv[3]), "r%05ld.txt",
                [](long k, const std::filesystem::path& path) { return WriteCohortRecording(path, 7, k); });
        } else if (kind == "cohort-long" && argc == 5) {
            const long count = std::stol(argv[3]);
            const long perFile = std::max(1L, std::stol(argv[4]));
            written = writeListedFiles(argv[2], (count + perFile - 1) / perFile, "long%03ld.csv",
                                       [&](long k, const std::filesystem::path& path) {
                                           return WriteCohortTable(path, 7, k * perFile,
                                                                   std::min(perFile, count - k * perFile));
                                       });
        } else {
            std::cerr << usage << "\n";
            return 2;
        }
        std::cout << written.cycles << " " << written.bytes << "\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "korvel-bench-datafile: " << e.what() << "\n";
        return 1;
    }
}
