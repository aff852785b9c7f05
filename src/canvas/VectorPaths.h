#pragma once

// The pixel loops of the frame path are built twice, for the baseline
// x86-64 instruction set and for AVX2, and the processor's own choice is made
// when the program is loaded (GCC's target_clones), as the C library's
// memcpy chooses its path. ThreadSanitizer's builds make that choice before
// its runtime is ready: they build one version.
#if defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
#define DAZUZERU_VECTOR_PATHS 1
#define WIDER_VECTORS_WHERE_AVAILABLE __attribute__((target_clones("avx2", "default")))
#else
#define DAZUZERU_VECTOR_PATHS 0
#define WIDER_VECTORS_WHERE_AVAILABLE
#endif

namespace FrameOps {

// The version of the pixel loops that runs on this processor: "avx2",
// "baseline" (x86-64 without AVX2), or "single" where one version is built.
const char *vectorPath();

} // namespace FrameOps
