// The toolkit's integers are 16 bits wide, as its tables and the adapter's
// coordinates are; arithmetic in C++ is done in int. I16 narrows a result
// back, wrapping as the 16-bit registers of the original machine did.
#pragma once

#include <cstdint>

constexpr int16_t I16(int v) { return static_cast<int16_t>(v); }
// n·m / d truncated, 0 when d is not positive: the toolkit's proportion (thumb sizes, scroll positions).
constexpr int16_t ScaleInt(int n, int d, int m) { return d > 0 ? I16(n * m / d) : 0; }
