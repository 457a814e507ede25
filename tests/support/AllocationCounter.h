#pragma once

// The test programs replace the global allocation functions with ones that count, on a thread
// that asked for it, every allocation made there; on every other thread they only allocate.
namespace allocations
{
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
