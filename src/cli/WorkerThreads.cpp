#include "cli/WorkerThreads.h"

#include <cerrno>
#include <sys/mman.h>
#include <system_error>
#include <unistd.h>
#include <utility>

#ifdef __linux__
#include <sched.h>
#endif

namespace korvel::cli {

WorkerThreads::WorkerThreads(std::function<void()> body)
    : m_body(std::move(body))
{
}

void WorkerThreads::start(unsigned count)
{
    // The stacks are this program's own, in one mapping with an inaccessible page below
    // each: the C library then neither keeps them in its cache nor, as each thread ends,
    // tells the system that their pages are free (which would flush the address
    // translations of every core, once per thread); they go in one unmapping after join.
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t each = StackBytes + page;
    void* const stacks
        = mmap(nullptr, each * count, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (stacks == MAP_FAILED)
        throw std::system_error(errno, std::generic_category(), "cannot map the stacks of the threads");
    m_stacks = static_cast<char*>(stacks);
    m_stacksBytes = each * count;

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    m_threads.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        char* const guard = m_stacks + i * each;
        mprotect(guard, page, PROT_NONE);
        pthread_attr_setstack(&attributes, guard + page, StackBytes);
        pthread_t thread;
        if (const int error = pthread_create(&thread, &attributes, &WorkerThreads::run, this)) {
            pthread_attr_destroy(&attributes);
            throw std::system_error(error, std::generic_category(), "cannot start a thread");
        }
        m_threads.push_back(thread);
    }
    pthread_attr_destroy(&attributes);
    release();
}

WorkerThreads::~WorkerThreads()
{
    join();
}

void WorkerThreads::join()
{
    release();
    for (const pthread_t thread : m_threads)
        pthread_join(thread, nullptr);
    m_threads.clear();
    if (m_stacks)
        munmap(m_stacks, m_stacksBytes);
    m_stacks = nullptr;
}

void WorkerThreads::release()
{
    if (!m_started.exchange(true))
        m_started.notify_all();
}

void* WorkerThreads::run(void* self)
{
    auto& threads = *static_cast<WorkerThreads*>(self);
    threads.m_started.wait(false);
#ifdef __linux__
    // Failing that, the shared table serves as well, only slower.
    unshare(CLONE_FILES);
#endif
    threads.m_body();
    return nullptr;
}

} // namespace korvel::cli
