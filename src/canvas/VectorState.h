#pragma once

// The painter's fastest code uses the CPU's wide (AVX) vector registers. On
// x86-64, until their upper halves are cleared, the plain SSE code that runs
// after it can be several times slower (measured here: the curve simplifier
// after a stroke). Clearing them takes one instruction, run only where the
// CPU has it; elsewhere this does nothing.
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

__attribute__((target("avx"))) inline void zeroUpperVectorHalves()
{
    _mm256_zeroupper();
}

inline void clearUpperVectorState()
{
    if (__builtin_cpu_supports("avx"))
        zeroUpperVectorHalves();
}
#else
inline void clearUpperVectorState() {}
#endif
