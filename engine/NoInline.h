#pragma once

// Keeps a stage's chunk loop out of line, so the compiler spends its inlining on the per-sample
// code inside it rather than on folding every stage into one frame function.
#if defined(__GNUC__) || defined(__clang__)
#define QUARN_NOINLINE __attribute__ ((noinline))
#elif defined(_MSC_VER)
#define QUARN_NOINLINE __declspec(noinline)
#else
#define QUARN_NOINLINE
#endif
