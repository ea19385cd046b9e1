// The stand-in DOS (interrupt 21h): drives mapped to host directories, 8.3
// names with stable aliases, handles over host files, the paragraph arena,
// directory search, vectors, the break flag and the critical-error route.
//
// (The full list of functions is declared below as they are built.)
#pragma once

#include <cstdint>

#include "machine/machine.h"

namespace machine::dos {

void ResetDos(const Settings& settings);  // power-on state; machine::Reset

}  // namespace machine::dos
