#pragma once

#include <cstddef>

// Counts heap allocations (operator new and delete in every form, malloc, calloc, realloc and
// free) made by the current thread while a ScopedAllocationCount is alive. Linking
// AllocationCounter.cpp into a test binary replaces the global allocation functions for it.
class ScopedAllocationCount
{
public:
    ScopedAllocationCount();
    ~ScopedAllocationCount();

    // Allocations and frees seen on this thread since construction.
    std::size_t count() const;

private:
    std::size_t startCount;
    bool wasCounting;
};
