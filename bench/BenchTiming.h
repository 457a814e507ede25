#pragma once

#include <chrono>

/** Nanoseconds per call of `work (i)` over `iterations` calls, after `warmUp` untimed calls. */
template <typename Work>
double nanosecondsEach (int iterations, Work&& work, int warmUp = 0)
{
    for (int i = 0; i < warmUp; ++i)
        work (i);

    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < iterations; ++i)
        work (i);
    return std::chrono::duration<double, std::nano> (std::chrono::steady_clock::now() - start).count() / iterations;
}
