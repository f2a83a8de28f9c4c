/*
 * Checks that ScopedAllocationCount counts every allocation and free made on its own thread while
 * it lives, and nothing from other threads. It starts at zero and can be read at any time.
 */
#include "AllocationCounter.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
// Keeps the compiler from eliding a new/delete pair.
std::atomic<void*> escape{nullptr};
} // namespace

// The counter guards the real-time tests: make sure it sees every way code can reach the heap.
TEST (AllocationCounter, seesNewMallocReallocAndTheirFrees)
{
    ScopedAllocationCount counter;
    EXPECT_EQ (counter.count(), 0u);

    // A new and its delete count as two, so afterNew is 2.
    escape = new int (3);
    delete static_cast<int*> (escape.load());
    const auto afterNew = counter.count();

    // Adding malloc, realloc and free brings the total to 5.
    escape = std::malloc (16);
    escape = std::realloc (escape.load(), 4096);
    std::free (escape.load());
    const auto afterMalloc = counter.count();

    EXPECT_EQ (afterNew, 2u);
    EXPECT_EQ (afterMalloc, 5u);

    juce::String grown;
    grown << "a string long enough to need the heap " << 12345;
    // The string's growth must show up in the count as well.
    EXPECT_GT (counter.count(), 5u);
}

TEST (AllocationCounter, ignoresOtherThreads)
{
    // Reset so that the wait loop below ends only when the other thread stores its last
    // allocation.
    escape = nullptr;
    std::atomic<bool> go{false};
    std::thread other (
        [&]
        {
            while (!go)
                std::this_thread::yield();
            for (int i = 0; i < 10; ++i)
                delete new int (i);
            escape = new int (10);
        });

    std::size_t seen = 0;
    {
        ScopedAllocationCount counter;
        // The other thread allocates only once the counter exists, so its eleven allocations and
        // ten frees fall inside the counted span.
        go = true;
        while (escape.load() == nullptr)
            std::this_thread::yield();
        // Read while the counter still lives; zero shows none of the other thread's heap calls
        // were counted.
        seen = counter.count();
    }
    other.join();
    // The last int is freed here, after the counter is gone.
    delete static_cast<int*> (escape.exchange (nullptr));
    EXPECT_EQ (seen, 0u);
}
