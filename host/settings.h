// The host's settings of the stand-in PC, read from PIXWRIGHT_* environment
// variables. The machine takes them as a plain struct (machine::Settings);
// only the host knows where they come from.
#pragma once

#include <string>

#include "machine/machine.h"

namespace host {

// The settings of a run started in `start_dir` (drive C: unless
// PIXWRIGHT_DRIVE_C says otherwise).
machine::Settings SettingsFromEnvironment(const std::string& start_dir);

}  // namespace host
