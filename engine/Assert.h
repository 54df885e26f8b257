// The one assertion helper for programmer errors: prints where and why, then aborts.
#pragma once

#include <cstdio>
#include <cstdlib>

#define MEDPLAY_ASSERT(cond, msg)                                                           \
    do {                                                                                    \
        if (!(cond)) {                                                                      \
            std::fprintf(stderr, "%s:%d: assertion failed: %s\n", __FILE__, __LINE__, msg); \
            std::abort();                                                                   \
        }                                                                                   \
    } while (0)
