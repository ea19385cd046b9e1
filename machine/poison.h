// Memory no one may touch, as the checked builds (AddressSanitizer: the
// sanitizer build and the fuzz build) see it. The DOS arena is one host
// buffer cut into blocks of paragraphs; the sanitizer knows nothing of the
// blocks, so the arena marks what no block holds (free paragraphs, the slack
// after a block's requested bytes) as poisoned and each block's requested
// bytes as usable. A touch of a poisoned byte ends the run with a report.
//
// In the plain build the functions are empty inline functions: no cost.
#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define PW_POISON_MEMORY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PW_POISON_MEMORY 1
#endif
#endif

#ifdef PW_POISON_MEMORY
#include <sanitizer/asan_interface.h>
#endif

namespace machine::poison {

#ifdef PW_POISON_MEMORY
constexpr bool ACTIVE = true;
// Every byte of [p, p + n) becomes off limits. The sanitizer tracks memory
// in granules of 8 bytes; a range that ends inside a granule keeps the bytes
// before it usable, so Allow after Forbid gives an exact byte count.
inline void Forbid(const void* p, std::size_t n) { __asan_poison_memory_region(p, n); }
inline void Allow(const void* p, std::size_t n) { __asan_unpoison_memory_region(p, n); }
#else
constexpr bool ACTIVE = false;
inline void Forbid(const void*, std::size_t) {}
inline void Allow(const void*, std::size_t) {}
#endif

}  // namespace machine::poison
