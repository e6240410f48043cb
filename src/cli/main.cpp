// korvel-cli: the analysis of the window program, run in batch on data files.

#include "cli/CliRun.h"

#include <iostream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return korvel::cli::RunCli(std::move(arguments), KORVEL_VERSION, std::cout, std::cerr,
                               ::isatty(STDERR_FILENO) == 1);
}
