// The host's settings of the stand-in PC, read from PIXWRIGHT_* environment
// variables. The machine takes them as a plain struct (machine::Settings);
// only the host knows where they come from.
//
// Values are read case-insensitively where that is natural (the adapter's
// name). A value the host does not know stops the program before it starts:
// one line names the variable and the values it takes.
#pragma once

#include <string>

#include "machine/machine.h"

namespace host {

// Fills *settings for a run started in `start_dir` (drive C: unless
// PIXWRIGHT_DRIVE_C says otherwise). False, with the line to show in *error,
// when a variable holds a value it does not take.
bool SettingsFromEnvironment(const std::string& start_dir, machine::Settings* settings,
                             std::string* error);

}  // namespace host
