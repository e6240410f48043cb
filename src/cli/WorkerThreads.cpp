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

unsigned WorkerThreads::start(unsigned count)
{
    if (count == 0) {
        release();
        return 0;
    }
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

    // Then making a thread takes no lock of the address space, which the threads already
    // made take as they set themselves up.
    for (unsigned i = 0; i < count; ++i)
        mprotect(m_stacks + i * each, page, PROT_NONE);

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    m_threads.reserve(count);
    int error = 0;
    for (unsigned i = 0; i < count && error == 0; ++i) {
        pthread_attr_setstack(&attributes, m_stacks + i * each + page, StackBytes);
        pthread_t thread;
        error = pthread_create(&thread, &attributes, &WorkerThreads::run, this);
        if (error == 0)
            m_threads.push_back(thread);
    }
    pthread_attr_destroy(&attributes);
    if (m_threads.empty())
        throw std::system_error(error, std::generic_category(), "cannot start a thread");
    release();
    return static_cast<unsigned>(m_threads.size());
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
    // Set up while the others are still being made rather than all at once: the copy of
    // the descriptor table (failing which the shared one serves as well, only slower),
    // and the thread's own heap, which its first allocation maps.
#ifdef __linux__
    unshare(CLONE_FILES);
#endif
    ::operator delete(::operator new(1)); // called as functions, which are not left out
    threads.m_started.wait(false);
    threads.m_body();
    return nullptr;
}

} // namespace korvel::cli
