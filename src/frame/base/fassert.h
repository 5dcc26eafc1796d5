// OX_ASSERT: a check of the program's own invariants, active where OXBEAM_ASSERTIONS is defined
// (the test build) and compiled away elsewhere.
#pragma once

#ifdef OXBEAM_ASSERTIONS
#include <cstdio>
#include <cstdlib>

// Writes the failed condition with its place to stderr and aborts, so that a test fails at the
// caller's mistake rather than at a later consequence.
#define OX_ASSERT(cond)                                                                                \
    do {                                                                                               \
        if (!(cond)) {                                                                                 \
            std::fprintf(stderr, "%s:%d: assertion failed: %s\n", __FILE__, __LINE__, #cond);          \
            std::abort();                                                                              \
        }                                                                                              \
    } while (false)
#else
// The condition is still parsed (so it cannot rot) but never evaluated.
#define OX_ASSERT(cond)                                                                                \
    do {                                                                                               \
        (void)sizeof(!(cond));                                                                         \
    } while (false)
#endif
