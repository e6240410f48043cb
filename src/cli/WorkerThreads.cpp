#include "cli/WorkerThreads.h"

#include <system_error>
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
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, StackBytes);
    m_threads.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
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
