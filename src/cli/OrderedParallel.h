#pragma once
// Runs produce(i) for i = 0 .. count - 1 on `workers` threads and consume(i, result) on
// the calling thread, strictly in index order, each as soon as its result and all
// earlier ones are there; idle() runs on the calling thread whenever it is about to wait
// for the next result. At most Window x workers results (or what consume left of them)
// are kept, so memory stays bounded by the number of workers however long the list.
// With one worker (or one item), or when no thread can be started, everything runs on
// the calling thread, one item after the other, and idle() never runs; when fewer
// threads than asked can be started, those do the work.
//
// An exception from produce is thrown again from this call, at the place of its item
// in the order; an exception from consume stops the workers and propagates. Either way
// every thread has been joined when the call returns or throws.
//
// Items are taken one at a time from an atomic counter and their results put in a ring
// of Window x workers slots, each with its own ready flag, so that neither side takes a
// lock while the other keeps up. A thread sleeps only when it must, and is woken only
// when it sleeps, and then not for every item: the consumer, finding the next result
// missing, sleeps until the one Ahead x workers further on is there (most of those
// between are there too by then; a wake-up costs more than some items on a virtual
// machine); workers sleeping on a full ring are woken each time a
// quarter of it has been consumed. Items of some tens of microseconds thus cost no
// system call each. The ring is wide because on a busy machine a worker may lose its
// core for milliseconds while holding the next item in the order; the others go on
// filling the ring meanwhile.
//
// produce runs on WorkerThreads: a descriptor it opens is valid on its own thread only.

#include "cli/WorkerThreads.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <variant>
#include <vector>

namespace korvel::cli {

// Results that may wait for the consumer, per worker; and how many per worker the
// consumer, finding the next one missing, waits for before it goes on.
inline constexpr std::size_t Window = 64;
inline constexpr std::size_t Ahead = 4;

// What the threads share is kept a cache line apart where different threads write it,
// so that a write by one does not take the line from those reading a neighbour.
inline constexpr std::size_t CacheLineBytes = 64;

namespace detail {

// One side's sleep: wait(ready) returns once ready() holds; wake() after making it hold.
// The count of sleepers lets wake() skip the lock and the system call when nobody sleeps
// (sequentially consistent on both sides, so a sleeper and a waker never miss each other).
class Sleep
{
public:
    template <class Ready>
    void wait(Ready ready)
    {
        std::unique_lock lock(mutex_);
        sleepers_.fetch_add(1);
        condition_.wait(lock, ready);
        sleepers_.fetch_sub(1);
    }

    void wake()
    {
        if (sleepers_.load() == 0)
            return;
        {
            const std::lock_guard lock(mutex_); // a sleeper is in wait() or past its check
        }
        condition_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable condition_;
    std::atomic<int> sleepers_{0};
};

} // namespace detail

template <class Result, class Produce, class Consume, class Idle>
void OrderedParallel(std::size_t count, unsigned workers, Produce produce, Consume consume, Idle idle)
{
    const auto oneAfterTheOther = [&] {
        for (std::size_t i = 0; i < count; ++i)
            consume(i, produce(i));
    };
    if (workers <= 1 || count <= 1)
        return oneAfterTheOther();
    using Outcome = std::variant<Result, std::exception_ptr>;
    struct alignas(CacheLineBytes) Slot
    {
        std::optional<Outcome> outcome;
        std::atomic<bool> ready{false};
    };
    const std::size_t window = std::min(count, Window * workers);
    const std::unique_ptr<Slot[]> slots(new Slot[window]);
    alignas(CacheLineBytes) std::atomic<std::size_t> next{0}; // next item to take
    // Items the consumer has taken out of the ring (workers read it only when the slot
    // they need looks taken).
    alignas(CacheLineBytes) std::atomic<std::size_t> consumed{0};
    alignas(CacheLineBytes) std::atomic<bool> stopping{false};
    std::atomic<std::size_t> awaited{count}; // the item the consumer sleeps on, if it does
    // Sleeping workers are woken when consumed reaches a multiple of this: one sleeping on
    // item i needs consumed > i - window, and consumed passes a multiple on its way there.
    const std::size_t wakeEvery = std::max<std::size_t>(1, window / 4);
    detail::Sleep consumerSleep; // the consumer, for the next result
    detail::Sleep workerSleep; // workers, for a slot

    const auto work = [&] {
        std::size_t seenConsumed = 0; // consumed as last read: it only grows
        for (;;) {
            const std::size_t item = next.fetch_add(1);
            if (item >= count)
                return;
            const auto slotFree = [&] {
                seenConsumed = consumed.load();
                return stopping.load() || item < seenConsumed + window;
            };
            if (item >= seenConsumed + window && !slotFree())
                workerSleep.wait(slotFree);
            if (stopping.load())
                return;
            Slot& slot = slots[item % window];
            try {
                slot.outcome.emplace(std::in_place_index<0>, produce(item));
            } catch (...) {
                slot.outcome.emplace(std::in_place_index<1>, std::current_exception());
            }
            slot.ready.store(true);
            if (item == awaited.load())
                consumerSleep.wake();
        }
    };

    WorkerThreads threads(work);
    const auto stopAndJoin = [&] {
        stopping.store(true);
        workerSleep.wake();
        threads.join();
    };
    try {
        threads.start(static_cast<unsigned>(std::min<std::size_t>(workers, count)));
    } catch (const std::system_error&) {
        // No thread to be had: this one does the work alone.
        threads.join();
        return oneAfterTheOther();
    }
    try {
        for (std::size_t item = 0; item < count; ++item) {
            Slot& slot = slots[item % window];
            if (!slot.ready.load()) {
                idle();
                // The slot of a later item is still that item's: item + Ahead x workers - 1 < item + window.
                for (const std::size_t wanted : {std::min(count, item + Ahead * workers) - 1, item}) {
                    awaited.store(wanted);
                    consumerSleep.wait([&] { return slots[wanted % window].ready.load(); });
                }
            }
            if (auto* failure = std::get_if<1>(&*slot.outcome))
                std::rethrow_exception(*failure);
            consume(item, std::move(std::get<0>(*slot.outcome)));
            // What is left of the result is destroyed by the worker that next fills the
            // slot: freeing on this thread, which every item passes, would wait on the
            // allocator's lock of the thread that made it.
            slot.ready.store(false);
            consumed.store(item + 1);
            if ((item + 1) % wakeEvery == 0)
                workerSleep.wake();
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
