// Writes the data files that bench/run hands to korvel-cli:
//   korvel-bench-datafile cycles PATH MEGABYTES   cycles of 240 values (24 h at 6 min)
//   korvel-bench-datafile longest PATH            4801 values (600.125 h at 7.5 min)
// and prints the number of whole cycles written and the size in bytes.

#include "BenchData.h"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    using namespace korvel::bench;
    const std::string usage = "usage: korvel-bench-datafile cycles PATH MEGABYTES | longest PATH";
    try {
        const std::string kind = argc > 1 ? argv[1] : "";
        WrittenFile written;
        if (kind == "cycles" && argc == 4) {
            const auto megabytes = std::stoull(argv[3]);
            written = WriteCycleFile(argv[2], megabytes * 1'000'000, 240);
        } else if (kind == "longest" && argc == 3) {
            written = WriteValuesFile(argv[2], 4801, 4801);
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
