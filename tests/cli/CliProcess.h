#pragma once
// Runs the built korvel-cli in a given folder and collects what it wrote and its exit
// status.

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace korvel::test {

struct CliRun
{
    int status = -1; // exit status; -1 when the program did not exit normally
    std::string out;
    std::string err;
};

inline std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// stdoutPath: where standard output goes instead of being collected (e.g. /dev/full);
// stdinPath: the file standard input reads (else it is left as it is).
inline CliRun runCli(const std::vector<std::string>& arguments, const std::string& folder,
                     const std::string& stdoutPath = {}, const std::string& stdinPath = {})
{
    char outName[] = "/tmp/korvel-cli-out-XXXXXX";
    char errName[] = "/tmp/korvel-cli-err-XXXXXX";
    const int outFd = mkstemp(outName);
    const int errFd = mkstemp(errName);
    CliRun run;
    if (outFd < 0 || errFd < 0)
        return run;

    const pid_t child = fork();
    if (child == 0) {
        int target = outFd;
        if (!stdoutPath.empty())
            target = open(stdoutPath.c_str(), O_WRONLY);
        if (chdir(folder.c_str()) != 0 || target < 0 || dup2(target, 1) < 0 || dup2(errFd, 2) < 0)
            _exit(127);
        if (!stdinPath.empty()) {
            const int input = open(stdinPath.c_str(), O_RDONLY);
            if (input < 0 || dup2(input, 0) < 0)
                _exit(127);
        }
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(KORVEL_CLI));
        for (const std::string& a : arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(KORVEL_CLI, argv.data());
        _exit(127);
    }
    int wstatus = 0;
    if (child > 0 && waitpid(child, &wstatus, 0) == child && WIFEXITED(wstatus))
        run.status = WEXITSTATUS(wstatus);
    close(outFd);
    close(errFd);
    run.out = fileText(outName);
    run.err = fileText(errName);
    std::remove(outName);
    std::remove(errName);
    return run;
}

} // namespace korvel::test
