#pragma once

// The test programs replace the global allocation functions (operator new, and malloc with its
// kin, which JUCE's containers use) with ones that count, on a thread that asked for it, every
// allocation made there; on every other thread they only allocate.
#if defined (__SANITIZE_ADDRESS__) || defined (__SANITIZE_THREAD__)
 #define KERVEX_SANITIZED_ALLOCATIONS 1
#elif defined (__has_feature)
 #if __has_feature (address_sanitizer) || __has_feature (thread_sanitizer)
  #define KERVEX_SANITIZED_ALLOCATIONS 1
 #endif
#endif

namespace allocations
{
/** Under the sanitizers their runtime owns the allocation functions, so nothing is counted. */
#if KERVEX_SANITIZED_ALLOCATIONS
inline constexpr bool countingAvailable = false;
#else
inline constexpr bool countingAvailable = true;
#endif

/** Counts the allocations the calling thread makes while it lives. */
class CountOnThisThread
{
public:
    CountOnThisThread() noexcept;
    ~CountOnThisThread();

    long count() const noexcept { return counted; }

private:
    long counted = 0;
    long* previous = nullptr;
};
} // namespace allocations
