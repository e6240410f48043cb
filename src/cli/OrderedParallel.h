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
// The threads (std::jthread) take items in order under one mutex and put each result in
// its slot of Window x workers; the consumer takes them in order, several at a time. A
// worker whose item's slot is still held waits for the consumer; the consumer, finding
// the next result missing, waits for it. The window is wide because on a busy machine a
// worker may lose its core for milliseconds while holding the next item in the order;
// the others go on filling the window meanwhile.

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <optional>
#include <stop_token>
#include <system_error>
#include <thread>
#include <variant>
#include <vector>

namespace korvel::cli {

// Results that may wait for the consumer, per worker; and how many per worker the
// consumer, finding the next one missing, waits for before it goes on.
inline constexpr std::size_t Window = 64;
inline constexpr std::size_t Ahead = 4;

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
    const std::size_t window = std::min(count, Window * workers);
    std::mutex mutex; // guards everything below that the threads share
    std::condition_variable resultReady; // the consumer waits on it for `awaited`
    std::condition_variable_any slotFree; // workers wait on it for the slot of their item
    std::vector<std::optional<Outcome>> slots(window); // item i in slot i % window
    std::size_t next = 0; // the next item to take
    std::size_t consumed = 0; // the items taken out of their slots
    std::size_t awaited = count; // the item whose result the consumer waits for, if it does
    std::size_t waitingWorkers = 0;

    // Each worker stops at the end of the items or, when its thread is asked to stop (as
    // destroying it does), at the next item.
    const auto work = [&](std::stop_token stop) {
        std::unique_lock lock(mutex);
        for (;;) {
            ++waitingWorkers;
            slotFree.wait(lock, stop, [&] { return next >= count || next < consumed + window; });
            --waitingWorkers;
            if (stop.stop_requested() || next >= count)
                return;
            const std::size_t item = next++;
            lock.unlock();
            std::optional<Outcome> outcome;
            try {
                outcome.emplace(std::in_place_index<0>, produce(item));
            } catch (...) {
                outcome.emplace(std::in_place_index<1>, std::current_exception());
            }
            lock.lock();
            slots[item % window] = std::move(outcome);
            if (item == awaited)
                resultReady.notify_one();
        }
    };

    // Declared last, so destroyed first: the threads are stopped and joined before what
    // they share goes.
    std::vector<std::jthread> threads;
    const std::size_t threadCount = std::min<std::size_t>(workers, count);
    threads.reserve(threadCount);
    try {
        while (threads.size() < threadCount)
            threads.emplace_back(work);
    } catch (const std::system_error&) {
        // No more threads to be had: those there are do the work, or this one alone.
        if (threads.empty())
            return oneAfterTheOther();
    }
    // The consumer takes the results that are there in order, up to a quarter of the
    // window at once, and, finding the next one missing, waits until it and those of the
    // next Ahead x threads items are there (most of those are done by then): a wake-up
    // costs more than an item. The slots it takes are its own until it hands them back,
    // so it reads them without the lock.
    const std::size_t mostTaken = std::max<std::size_t>(1, window / 4);
    try {
        for (std::size_t item = 0; item < count;) {
            std::unique_lock lock(mutex);
            if (!slots[item % window]) {
                lock.unlock();
                idle();
                lock.lock();
                for (const std::size_t wanted : {std::min(count, item + Ahead * threads.size()) - 1, item}) {
                    awaited = wanted;
                    resultReady.wait(lock, [&] { return slots[wanted % window].has_value(); });
                }
                awaited = count;
            }
            std::size_t end = item;
            while (end < count && end - item < mostTaken && slots[end % window])
                ++end;
            lock.unlock();
            for (; item < end; ++item) {
                std::optional<Outcome>& slot = slots[item % window];
                if (auto* failure = std::get_if<1>(&*slot))
                    std::rethrow_exception(*failure);
                consume(item, std::move(std::get<0>(*slot)));
                slot.reset();
            }
            lock.lock();
            consumed = end;
            const bool wake = waitingWorkers > 0;
            lock.unlock();
            if (wake)
                slotFree.notify_all();
        }
    } catch (...) {
        for (std::jthread& thread : threads) // all at once, rather than each as it is joined
            thread.request_stop();
        throw;
    }
}

// The same without anything to do while waiting.
template <class Result, class Produce, class Consume>
void OrderedParallel(std::size_t count, unsigned workers, Produce produce, Consume consume)
{
    OrderedParallel<Result>(count, workers, produce, consume, [] {});
}

} // namespace korvel::cli
