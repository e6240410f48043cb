#pragma once
// Runs produce(i) for i = 0 .. count - 1 on `workers` threads and consume(i, result) on
// the calling thread, strictly in index order, each as soon as its result and all
// earlier ones are there; idle() runs on the calling thread whenever it is about to wait
// for the next result. At most Window x workers results (or one batch of MaxBatch, if
// more) wait beside the batch being consumed, so memory stays bounded by the number of
// workers however long the list.
// With one worker (or one item) everything runs on the calling thread, one item after
// the other, and idle() never runs.
//
// An exception from produce is thrown again from this call, at the place of its item
// in the order; an exception from consume stops the workers and propagates. Either way
// every thread has been joined when the call returns or throws.

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <variant>
#include <vector>

namespace korvel::cli {

// Results that may wait for the consumer, per worker (at least one batch), and the
// most items handed out at once.
inline constexpr std::size_t Window = 32;
inline constexpr std::size_t MaxBatch = 16;

template <class Result, class Produce, class Consume, class Idle>
void OrderedParallel(std::size_t count, unsigned workers, Produce produce, Consume consume, Idle idle)
{
    if (workers <= 1 || count <= 1) {
        for (std::size_t i = 0; i < count; ++i)
            consume(i, produce(i));
        return;
    }
    // Items go out in batches of consecutive ones, small enough that every worker gets
    // several and large enough that a list of small files costs few hand-overs; a batch
    // is one slot of the window.
    using Outcome = std::variant<Result, std::exception_ptr>;
    const std::size_t batch = std::clamp<std::size_t>(count / (8 * std::size_t{workers}), 1, MaxBatch);
    const std::size_t batches = (count + batch - 1) / batch;
    const std::size_t window = std::max<std::size_t>(1, Window * workers / batch);
    std::vector<std::vector<Outcome>> slots(window);
    std::vector<bool> full(window, false);
    std::mutex mutex;
    std::condition_variable filled; // a slot became full
    std::condition_variable emptied; // a slot became empty, or the run stops
    std::size_t next = 0; // next batch to hand out
    std::size_t consumed = 0; // batches consumed
    bool stopping = false;

    const auto work = [&] {
        for (;;) {
            std::size_t taken = 0;
            {
                std::unique_lock lock(mutex);
                emptied.wait(lock, [&] { return stopping || next >= batches || next < consumed + window; });
                if (stopping || next >= batches)
                    return;
                taken = next++;
            }
            std::vector<Outcome> outcomes;
            const std::size_t first = taken * batch;
            for (std::size_t item = first; item < std::min(count, first + batch); ++item) {
                try {
                    outcomes.emplace_back(std::in_place_index<0>, produce(item));
                } catch (...) {
                    outcomes.emplace_back(std::in_place_index<1>, std::current_exception());
                    break; // nothing after a failure is consumed
                }
            }
            {
                const std::lock_guard lock(mutex);
                slots[taken % window] = std::move(outcomes);
                full[taken % window] = true;
            }
            filled.notify_one(); // only the consumer waits for it
        }
    };

    std::vector<std::thread> threads;
    const auto stopAndJoin = [&] {
        {
            const std::lock_guard lock(mutex);
            stopping = true;
        }
        emptied.notify_all();
        for (std::thread& thread : threads)
            thread.join();
    };
    try {
        for (unsigned w = 0; w < workers && w < batches; ++w)
            threads.emplace_back(work);
        for (std::size_t taken = 0; taken < batches; ++taken) {
            std::vector<Outcome> outcomes;
            {
                std::unique_lock lock(mutex);
                if (!full[taken % window]) {
                    lock.unlock();
                    idle();
                    lock.lock();
                    filled.wait(lock, [&] { return full[taken % window]; });
                }
                outcomes = std::move(slots[taken % window]);
                full[taken % window] = false;
                ++consumed;
            }
            emptied.notify_all();
            for (std::size_t k = 0; k < outcomes.size(); ++k) {
                if (auto* failure = std::get_if<1>(&outcomes[k]))
                    std::rethrow_exception(*failure);
                consume(taken * batch + k, std::move(std::get<0>(outcomes[k])));
            }
        }
    } catch (...) {
        stopAndJoin();
        throw;
    }
    stopAndJoin();
}

// The same without anything to do while waiting.
template <class Result, class Produce, class Consume>
void OrderedParallel(std::size_t count, unsigned workers, Produce produce, Consume consume)
{
    OrderedParallel<Result>(count, workers, produce, consume, [] {});
}

} // namespace korvel::cli
