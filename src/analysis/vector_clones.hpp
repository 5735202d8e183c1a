// FILTR_VECTOR_CLONES builds a function whose loops run over a block of
// points twice where GCC builds for x86-64 with the GNU C library: for the
// processors with AVX2, whose vector units take four points at once, and for
// any other; the program picks one when it loads. Without fused multiply-adds
// both do the same roundings, so that the results do not depend on the
// processor. A build with the address or thread sanitiser keeps the one for
// any processor, since the loader's early choice would come before the
// sanitiser's start.
#pragma once

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__GLIBC__) && \
    !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define FILTR_VECTOR_CLONES [[gnu::target_clones("avx2", "default")]]
#else
#define FILTR_VECTOR_CLONES
#endif
