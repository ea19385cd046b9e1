// Every level emptied for a test on a machine just reset: the scroll list
// of an earlier machine is forgotten first (its items went with that
// machine's memory, so they must not be given back), then every level's
// controls are reset and the path starts again at level 0.
#pragma once

#include "controls/topmenu.h"
#include "core/levels.h"
#include "files/scrolllist.h"

namespace test {

inline void FreshLevels() {
    pCurItem = nullptr;
    iLastItem = -1;
    for (int16_t l = 0; l < MAX_LEVEL_NUM; ++l) iSLHeld[l] = 0;
    ResetLevels();
    ResetPath();
    iLevel = 0;
}

}  // namespace test
