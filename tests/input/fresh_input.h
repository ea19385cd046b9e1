// The input side of a machine just reset for a test: the event history and
// the pending flag cleared, the input hooks installed on the new machine.
// Shared by the harnesses of every layer that takes input.
#pragma once

#include "input/events.h"
#include "input/hooks.h"

namespace test {

inline void FreshInput() {
    for (int i = 0; i < EVENT_HISTORY; ++i) {
        iIsMouse[i] = iMouseX[i] = iMouseY[i] = iMouseMask[i] = 0;
        iLeftButton[i] = iRightButton[i] = iLeftRelease[i] = iRightRelease[i] = iKeyCode[i] = 0;
    }
    iPending = 0;
    InstallInput();
}

}  // namespace test
