// Signals from the terminal the program was started from, and other requests
// to end that come from outside the PC.
//
// The handlers only set flags; the host acts on them when the system next
// looks for input (and the window host's waits are short enough to notice
// them within a tick). SIGINT is counted; SIGTERM and SIGHUP ask for the
// normal end at once.
#pragma once

namespace host {

void InstallSignalHandlers();

// True once for each time SIGINT came (several before a look count as one).
bool TakeInterrupt();

// True from the first SIGTERM or SIGHUP on, or after RequestEnd.
bool EndRequested();
// The window host lost its window: end as SIGTERM ends.
void RequestEnd();

// The program's normal end (the input hooks removed, Shutdown, exit code 0),
// set by the program entry's wrapper. EndNormallyNow runs it at once, for
// when the host cannot wait for the next look for input. Every end from
// outside comes through EndNormallyNow, which first keeps a document with
// unsaved changes (host/recovery.h).
void SetNormalEnd(void (*end)());
[[noreturn]] void EndNormallyNow();

}  // namespace host
