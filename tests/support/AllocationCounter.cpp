/*
 * Replaces malloc, calloc, realloc, free and every operator new and delete form with versions that
 * bump a thread-local counter while counting is on. They then forward to glibc's internal __libc_
 * functions, so the replacements never call back into themselves. ScopedAllocationCount turns
 * counting on for its lifetime and restores the previous flag afterwards, so scopes can nest.
 * count() reports every event since construction, releases included.
 */
#include "AllocationCounter.h"

#include <algorithm>
#include <cstdlib>
#include <new>

extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void __libc_free (void*);
}

namespace
{
// Plain thread-locals of the executable live in static TLS: reading them never allocates.
thread_local bool counting = false;
thread_local std::size_t events = 0;

inline void note()
{
    if (counting)
        ++events;
}

void* allocate (std::size_t size)
{
    note();
    // A zero-size request becomes one byte, so new always returns a distinct non-null pointer or
    // throws.
    if (auto* p = __libc_malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    note();
    void* p = nullptr;
    // posix_memalign needs an alignment that is a multiple of sizeof(void*), hence the max.
    if (posix_memalign (&p, std::max (sizeof (void*), (std::size_t)alignment), size == 0 ? 1 : size) != 0)
        throw std::bad_alloc();
    return p;
}

void release (void* p)
{
    // Deleting null is not counted, matching free below.
    if (p != nullptr)
    {
        note();
        __libc_free (p);
    }
}
} // namespace

// The start is a snapshot, so events in nested scopes count toward the outer one as well.
ScopedAllocationCount::ScopedAllocationCount()
    : startCount (events)
    , wasCounting (counting)
{
    counting = true;
}

ScopedAllocationCount::~ScopedAllocationCount()
{
    counting = wasCounting;
}

std::size_t ScopedAllocationCount::count() const
{
    // Allocations and releases both count: one new plus one delete gives 2.
    return events - startCount;
}

extern "C"
{
    void* malloc (std::size_t size)
    {
        note();
        return __libc_malloc (size);
    }

    void* calloc (std::size_t n, std::size_t size)
    {
        note();
        return __libc_calloc (n, size);
    }

    void* realloc (void* p, std::size_t size)
    {
        note();
        return __libc_realloc (p, size);
    }

    void free (void* p)
    {
        if (p != nullptr)
            note();
        __libc_free (p);
    }
}

void* operator new (std::size_t size)
{
    return allocate (size);
}
void* operator new[] (std::size_t size)
{
    return allocate (size);
}
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        // The nothrow forms turn bad_alloc into a null return.
        return allocate (size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return allocate (size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new (std::size_t size, std::align_val_t a)
{
    return allocateAligned (size, a);
}
void* operator new[] (std::size_t size, std::align_val_t a)
{
    return allocateAligned (size, a);
}

// Every delete form ignores its size and alignment and goes through release.
void operator delete (void* p) noexcept
{
    release (p);
}
void operator delete[] (void* p) noexcept
{
    release (p);
}
void operator delete (void* p, std::size_t) noexcept
{
    release (p);
}
void operator delete[] (void* p, std::size_t) noexcept
{
    release (p);
}
void operator delete (void* p, std::align_val_t) noexcept
{
    release (p);
}
void operator delete[] (void* p, std::align_val_t) noexcept
{
    release (p);
}
void operator delete (void* p, std::size_t, std::align_val_t) noexcept
{
    release (p);
}
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept
{
    release (p);
}
