/*
 * Counts heap allocations per thread: a CountOnThisThread object points a thread-local pointer at
 * its own counter while it lives, and every allocation entry point increments whatever that
 * pointer names. Unless sanitized allocations are configured, malloc, calloc, realloc, the aligned
 * forms and every global operator new are replaced here; each counts and then calls the C
 * library's own allocator, and every operator delete ends in free.
 */
#include "AllocationCounter.h"

#include <cerrno>
#include <cstdlib>
#include <new>

namespace
{
/** The count of the calling thread, or nullptr when it does not count. */
thread_local long* threadCount = nullptr;
} // namespace

// Saves the previous target so scopes can nest: while an inner one lives, allocations count only
// toward it, and the outer count resumes when it ends.
allocations::CountOnThisThread::CountOnThisThread() noexcept : previous (threadCount)
{
    threadCount = &counted;
}

allocations::CountOnThisThread::~CountOnThisThread()
{
    threadCount = previous;
}

#if ! KERVEX_SANITIZED_ALLOCATIONS
// The C library's own allocator, under the names it exports next to malloc and friends. The
// program's malloc, calloc, realloc and aligned forms below count and then use it, so what JUCE's
// containers allocate (they use malloc) counts as well as what operator new does.
extern "C"
{
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);
}

namespace
{
// Allocations on a thread with no live scope go uncounted.
void count() noexcept
{
    if (threadCount != nullptr)
        ++*threadCount;
}

void* allocate (std::size_t size)
{
    count();

    // A zero-size request asks for 1 byte, so operator new still returns a distinct non-null
    // pointer.
    if (void* p = __libc_malloc (size == 0 ? 1 : size))
        return p;

    // Failure throws as operator new requires, and the nothrow forms below turn the throw into
    // nullptr.
    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    count();

    if (void* p = __libc_memalign ((std::size_t) alignment, size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}
} // namespace

extern "C"
{
void* malloc (std::size_t size)
{
    count();
    return __libc_malloc (size);
}

// The parameter named count hides the function, hence the qualified ::count() call inside.
void* calloc (std::size_t count, std::size_t size)
{
    ::count();
    return __libc_calloc (count, size);
}

void* realloc (void* p, std::size_t size)
{
    count();
    return __libc_realloc (p, size);
}

void* aligned_alloc (std::size_t alignment, std::size_t size)
{
    count();
    return __libc_memalign (alignment, size);
}

void* memalign (std::size_t alignment, std::size_t size)
{
    count();
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** out, std::size_t alignment, std::size_t size)
{
    count();

    // The call is counted even when rejected: the alignment must be a power of two of at least
    // pointer size, or EINVAL comes back without allocating.
    if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;

    *out = __libc_memalign (alignment, size);
    return *out != nullptr ? 0 : ENOMEM;
}
}

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    try { return allocateAligned (size, a); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    try { return allocateAligned (size, a); } catch (...) { return nullptr; }
}

// Every form frees with std::free, which matches what the allocators above hand out, since each of
// them, aligned ones included, comes from the C library's allocator.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free (p); }
#endif
