// The document kept on an end from outside.
//
// When the program is ended other than by its own choice (SIGTERM, SIGHUP, a
// second SIGINT, its window destroyed or its display gone) while the program
// has told the machine of a document with unsaved changes (interrupt 2Fh,
// AX = C501h; machine/multiplex.h), the host writes that document's bytes to
// a new file in $XDG_STATE_HOME/pixwright/ (when that is an absolute path,
// else ~/.local/state/pixwright/), named after the document with the time of the
// end ("smile-20261213-091500.ico"), and prints one line naming it. An
// existing file is never written over: a name that is taken gets "-2", "-3"
// ... before its extension.
#pragma once

#include <string>

namespace host {

// Writes the document to keep, if any, and prints the line saying where (or
// why it could not be written). Returns the file's path, or "" when nothing
// was written.
std::string WriteRecoveryFile();

}  // namespace host
