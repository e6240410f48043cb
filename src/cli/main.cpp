// korvel-cli: the analysis of the window program, run in batch on data files.

#include "cli/CliRun.h"

#include <iostream>
#include <string>
#include <utility>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char** argv)
{
#if defined(__GLIBC__)
    // Each thread allocates and frees about the same memory file after file. A heap that
    // gives back its free top after one file asks for it again at the next, and each
    // giving back flushes the address translations of every core the threads run on; a
    // megabyte free per heap is kept instead.
    mallopt(M_TRIM_THRESHOLD, 1 << 20);
#endif
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return korvel::cli::RunCli(std::move(arguments), KORVEL_VERSION, std::cout, std::cerr);
}
