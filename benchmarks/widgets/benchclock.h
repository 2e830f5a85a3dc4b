#ifndef BENCHCLOCK_H
#define BENCHCLOCK_H

// Timing and reporting shared by the widget benchmarks.

#include <chrono>
#include <cstdio>
#include <functional>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double secondsOf(const std::function<void()>& work)
{
    const Clock::time_point start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

/// The fastest of \a rounds runs of \a work, in seconds, each after \a prepare, which is not timed.
inline double bestOf(int rounds, const std::function<void()>& prepare, const std::function<void()>& work)
{
    double best = 1e300;
    for (int i = 0; i < rounds; ++i) {
        prepare();
        const double s = secondsOf(work);
        best = s < best ? s : best;
    }
    return best;
}

/// The fastest of \a rounds runs, in seconds.
inline double bestOf(int rounds, const std::function<void()>& work)
{
    return bestOf(
        rounds, [] {}, work);
}

/// Prints one figure against its upper bound; false when the bound is broken.
inline bool report(const char* what, double value, double bound, const char* unit)
{
    const bool ok = value <= bound;
    std::printf("%-58s %10.2f %s  (bound %.2f)%s\n", what, value, unit, bound, ok ? "" : "  SHORT");
    return ok;
}

/// \a a over \a b, with \a b kept away from 0.
inline double ratio(double a, double b) { return a / (b > 1e-6 ? b : 1e-6); }

} // namespace bench

#endif
