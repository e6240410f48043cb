#pragma once
// Threads for a batch of short items: started together, each with its own descriptor
// table, joined when the object goes.
//
// - Started together: every thread is created, and has set itself up, before any of them
//   runs body(), so that the work of the first (its allocations and page faults take the
//   address-space lock) does not hold up the making of the rest.
// - Their own descriptor table (Linux): the files a thread opens and closes then take its
//   own table's lock, not one that every thread's open and close queue on. A descriptor
//   opened on one of these threads is valid on that thread only; those open before they
//   started stay valid on all.
// - A stack of StackBytes each, mapped and unmapped at once for all the threads (see
//   start()). The work of a file needs some tens of kilobytes.

#include <atomic>
#include <cstddef>
#include <functional>
#include <pthread.h>
#include <vector>

namespace korvel::cli {

class WorkerThreads
{
public:
    static constexpr std::size_t StackBytes = std::size_t{2} << 20;

    explicit WorkerThreads(std::function<void()> body);
    ~WorkerThreads();
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;

    // Starts count threads running body(), once all of them exist; at most once. Returns
    // how many started: fewer when the system would make no more. Throws
    // std::system_error when it makes none.
    unsigned start(unsigned count);
    // Lets the threads run (if start did not) and waits for each to return from body().
    void join();

private:
    static void* run(void* self);
    void release();

    std::function<void()> m_body;
    std::vector<pthread_t> m_threads;
    char* m_stacks = nullptr; // every thread's guard page and stack, one after the other
    std::size_t m_stacksBytes = 0;
    std::atomic<bool> m_started{false};
};

} // namespace korvel::cli
