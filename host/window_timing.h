// How soon the window shows its first picture. With PIXWRIGHT_TIMING=1 the
// window host writes one line on standard error once the first picture is
// on the display: the milliseconds since the process started (as the kernel
// keeps its start time, to the clock tick, 10 ms on most systems). `make run`
// sets it and the window test prints it.
#pragma once

namespace host {

// Called after each picture sent to the display; writes the line the first
// time, when asked for.
void NoteFirstPicture();

}  // namespace host
