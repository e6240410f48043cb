// Times whole processes, interleaved so that a shared machine's load falls on every
// command alike:
//   korvel-bench-time ROUNDS RUNS -- NAME COMMAND... [--- NAME COMMAND...]...
// Each round runs every command RUNS times in turn, with stdin, stdout and stderr on
// /dev/null. Prints one line per command: its name, the median and the best wall time
// in microseconds, the largest peak resident memory in kilobytes, the last exit status,
// and the median processor time (user and system, all threads) in microseconds.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Command
{
    std::string name;
    std::vector<char*> argv; // null-terminated
    std::vector<double> micros;
    std::vector<double> cpuMicros;
    long peakKilobytes = 0;
    int status = 0;
};

// Runs the command once; false when it could not be started.
bool runOnce(Command& command)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (const int fd : {0, 1, 2})
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, command.argv[0], &actions, nullptr, command.argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        std::fprintf(stderr, "korvel-bench-time: cannot start %s: %s\n", command.argv[0],
                     std::strerror(failed));
        return false;
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return false;
    const auto end = std::chrono::steady_clock::now();
    command.micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    const auto micros = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_usec);
    };
    command.cpuMicros.push_back(micros(usage.ru_utime) + micros(usage.ru_stime));
    command.peakKilobytes = std::max(command.peakKilobytes, static_cast<long>(usage.ru_maxrss));
    command.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 6 || std::strcmp(argv[3], "--") != 0) {
        std::fprintf(stderr,
                     "usage: korvel-bench-time ROUNDS RUNS -- NAME COMMAND... [--- NAME COMMAND...]...\n");
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    const int runs = std::atoi(argv[2]);
    std::vector<Command> commands;
    for (int i = 4; i < argc; ++i) {
        if (commands.empty() || std::strcmp(argv[i], "---") == 0) {
            if (std::strcmp(argv[i], "---") == 0)
                ++i;
            if (i >= argc)
                break;
            commands.push_back({argv[i], {}, {}, {}, 0, 0});
            continue;
        }
        commands.back().argv.push_back(argv[i]);
    }
    for (Command& command : commands) {
        if (command.argv.empty()) {
            std::fprintf(stderr, "korvel-bench-time: %s has no command\n", command.name.c_str());
            return 2;
        }
        command.argv.push_back(nullptr);
    }
    for (int round = 0; round < rounds; ++round)
        for (Command& command : commands)
            for (int run = 0; run < runs; ++run)
                if (!runOnce(command))
                    return 1;
    for (const Command& command : commands)
        std::printf("%s %.1f %.1f %ld %d %.1f\n", command.name.c_str(), median(command.micros),
                    *std::min_element(command.micros.begin(), command.micros.end()), command.peakKilobytes,
                    command.status, median(command.cpuMicros));
    return 0;
}
