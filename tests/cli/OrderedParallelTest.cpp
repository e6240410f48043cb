#include "cli/OrderedParallel.h"

#include "cli/WorkerThreads.h"

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KORVEL_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define KORVEL_SANITIZED 1
#endif
#endif

namespace korvel::cli {
namespace {

// Items finish out of order (later ones sooner), yet are consumed in order, each once,
// with never more than the window made and not yet consumed: with a quick consumer
// that waits for the workers, and with a slow one that the workers wait for.
TEST(OrderedParallel, ConsumesInOrderWithBoundedResultsAlive)
{
    struct Case
    {
        unsigned workers;
        bool slowConsumer;
    };
    for (const auto [workers, slowConsumer] :
         {Case{1, false}, Case{2, false}, Case{7, false}, Case{7, true}}) {
        constexpr std::size_t Count = 3000;
        std::atomic<int> alive{0};
        int mostAlive = 0;
        std::vector<std::size_t> order;
        OrderedParallel<std::string>(
            Count, workers,
            [&](std::size_t i) {
                if (!slowConsumer)
                    std::this_thread::sleep_for(std::chrono::microseconds((Count - i) % 7 * 5));
                ++alive;
                return std::to_string(i);
            },
            [&](std::size_t i, std::string&& result) {
                if (slowConsumer)
                    std::this_thread::sleep_for(std::chrono::microseconds(20));
                mostAlive = std::max(mostAlive, alive.load());
                --alive;
                EXPECT_EQ(result, std::to_string(i));
                order.push_back(i);
            });
        ASSERT_EQ(order.size(), Count) << workers;
        for (std::size_t i = 0; i < Count; ++i)
            ASSERT_EQ(order[i], i) << workers;
        // The window ahead, and the one in the consumer's hands.
        EXPECT_LE(mostAlive, static_cast<int>(Window * workers + 1)) << workers;
    }
}

TEST(OrderedParallel, AFailureArrivesInItsPlaceAndStopsTheRest)
{
    std::vector<std::size_t> consumed;
    EXPECT_THROW(OrderedParallel<int>(
                     100, 4,
                     [](std::size_t i) {
                         if (i == 10)
                             throw std::runtime_error("item 10");
                         return static_cast<int>(i);
                     },
                     [&](std::size_t i, int) { consumed.push_back(i); }),
                 std::runtime_error);
    ASSERT_EQ(consumed.size(), 10u); // items 0 to 9, then the failure of item 10

    std::atomic<int> produced{0};
    EXPECT_THROW(OrderedParallel<int>(
                     1000, 4, [&](std::size_t) { return ++produced; },
                     [](std::size_t i, int) {
                         if (i == 3)
                             throw std::logic_error("consumer");
                     }),
                 std::logic_error);
    EXPECT_LT(produced.load(), 1000); // the workers stopped early
}

// Where the system gives no thread (here: no address space for their stacks), the
// calling thread does the work alone, in order, instead of failing.
TEST(OrderedParallel, WithoutThreadsTheCallerDoesTheWork)
{
#ifdef KORVEL_SANITIZED
    GTEST_SKIP() << "the sanitizers reserve more address space than the limit leaves";
#else
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const rlimit limit{static_cast<rlim_t>(pages * sysconf(_SC_PAGESIZE)) + (64 << 20), RLIM_INFINITY};
        std::size_t inOrder = 0;
        if (setrlimit(RLIMIT_AS, &limit) == 0)
            OrderedParallel<std::size_t>(
                100, 512, [](std::size_t i) { return i * 3; },
                [&](std::size_t i, std::size_t result) { inOrder += i == inOrder && result == i * 3; });
        _exit(inOrder == 100 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
#endif
}

// Each thread runs the body once; a descriptor open before they started serves them
// all, and one a thread opens is its own: the caller's table never holds it.
TEST(WorkerThreads, RunTheBodyOnceEachWithTheirOwnDescriptors)
{
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    std::atomic<int> runs{0};
    std::atomic<int> sharedSeen{0};
    std::vector<int> opened(6, -1);
    {
        WorkerThreads threads([&] {
            const int run = runs++;
            sharedSeen += fcntl(pipeEnds[0], F_GETFD) != -1;
            opened[run] = open("/dev/null", O_RDONLY | O_CLOEXEC);
        });
        threads.start(6);
        threads.join();
        threads.join(); // once only
    }
    EXPECT_EQ(runs.load(), 6);
    EXPECT_EQ(sharedSeen.load(), 6);
#ifdef __linux__
    for (const int fd : opened) {
        ASSERT_GE(fd, 0);
        EXPECT_EQ(fcntl(fd, F_GETFD), -1) << fd; // not in this thread's table
    }
#endif
    close(pipeEnds[0]);
    close(pipeEnds[1]);

    WorkerThreads neverStarted([] { FAIL(); });
}

} // namespace
} // namespace korvel::cli
