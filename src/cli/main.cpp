// korvel-cli: the analysis of the window program, run in batch on data files.

#include "cli/CliRun.h"

#include <iostream>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

int main(int argc, char** argv)
{
#if defined(__GLIBC__)
    // Keep a megabyte above the heap's top when it shrinks: each file's buffers and vectors
    // (a week at 1 minute is a few hundred KB) are freed and made again for the next file,
    // and glibc would otherwise hand those pages back and fault them in anew every time,
    // a third of the time of such a file on one core and more on many (the faults queue
    // on one lock of the process).
    mallopt(M_TOP_PAD, 1 << 20);
#endif
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return korvel::cli::RunCli(std::move(arguments), KORVEL_VERSION, std::cout, std::cerr,
                               ::isatty(STDERR_FILENO) == 1);
}
