// One reset of the whole toolkit for an in-process test, on a machine just
// reset (machine::Reset): every module's state as the program starts, the
// levels and the path as start-up leaves them, and, for the fixtures that
// draw, the screen. The list of what each module keeps lives with the module
// (its Reset...State function); this file only calls them all, so that a
// test never sees what an earlier test in the same process left behind.
//
// The editor's own state has its reset functions in app/ (ResetDocumentState,
// ResetCanvasState), called by the editor's fixture only: the toolkit's test
// programs link without the editor.
#pragma once

#include "tests/support/screens.h"

namespace test {

// Every toolkit module's state as the program starts, then every level
// empty, the path at level 0, the main loop running and the standard
// pointer, as start-up leaves them. Touches neither the screen nor the
// machine: the editor's fixture runs the real start-up after it.
void ResetToolkitState();

// The screen as start-up leaves it: the graphics mode, solid fills that
// replace, the ROM font of that screen and the system font's metrics and
// last row.
void FreshScreen(const Screen& s);

// ResetToolkitState and the input hooks installed on the machine; with a
// screen, FreshScreen first.
void FreshToolkit();
void FreshToolkit(const Screen& s);

}  // namespace test
