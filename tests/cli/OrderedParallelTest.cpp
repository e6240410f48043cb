#include "cli/OrderedParallel.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <pthread.h>
#include <set>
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

// Where the system gives fewer threads than asked, or none (here: no address space for
// the stacks of more), the threads there are, or the calling thread alone, do the work,
// in order, instead of failing.
TEST(OrderedParallel, WithFewerThreadsOrNoneTheWorkIsStillDone)
{
#ifdef KORVEL_SANITIZED
    GTEST_SKIP() << "the sanitizers reserve more address space than the limit leaves";
#elif !defined(__GLIBC__)
    GTEST_SKIP() << "sets the stack size of new threads the glibc way";
#else
    struct Case
    {
        std::size_t stackBytes;
        std::size_t mostThreads; // that did the work
        bool callerWorks;
    };
    constexpr std::size_t Headroom = std::size_t{64} << 20;
    for (const Case& c : {Case{std::size_t{16} << 20, Headroom / (std::size_t{16} << 20), false},
                          Case{std::size_t{1} << 30, 1, true}}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            pthread_attr_t attributes;
            pthread_attr_init(&attributes);
            pthread_attr_setstacksize(&attributes, c.stackBytes);
            pthread_setattr_default_np(&attributes);
            long pages = 0;
            std::ifstream("/proc/self/statm") >> pages;
            const rlimit limit{static_cast<rlim_t>(pages * sysconf(_SC_PAGESIZE) + Headroom), RLIM_INFINITY};
            std::size_t inOrder = 0;
            std::mutex mutex;
            std::set<std::thread::id> producers;
            if (setrlimit(RLIMIT_AS, &limit) != 0)
                _exit(3);
            OrderedParallel<std::size_t>(
                100, 512,
                [&](std::size_t i) {
                    const std::lock_guard lock(mutex);
                    producers.insert(std::this_thread::get_id());
                    return i * 3;
                },
                [&](std::size_t i, std::size_t result) { inOrder += i == inOrder && result == i * 3; });
            const bool threadsAsExpected = !producers.empty() && producers.size() <= c.mostThreads
                && producers.contains(std::this_thread::get_id()) == c.callerWorks;
            _exit(inOrder != 100 ? 1 : threadsAsExpected ? 0 : 2);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.stackBytes << ": " << status;
    }
#endif
}

} // namespace
} // namespace korvel::cli
