#ifndef FUZZ_CHECK_H
#define FUZZ_CHECK_H

#include <cstdio>

// A broken invariant stops the target the way a sanitizer does, so that libFuzzer keeps the input, and says
// which one it was.
inline void check(bool condition, const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    if (condition)
        return;
    std::fprintf(stderr, "%s:%d: invariant broken\n", file, line);
    __builtin_trap();
}

#endif
