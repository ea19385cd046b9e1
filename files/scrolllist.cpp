// The scroll list.
#include "files/scrolllist.h"

#include "controls/topmenu.h"

int16_t iSLDefined[MAX_LEVEL_NUM] = {};
int16_t iSLHeld[MAX_LEVEL_NUM] = {};
int16_t iActiveLine = -1;

// Not built yet: no level defines a list, so the handler, the focus and the
// keys never act.
void ResetScrollList() {
    iActiveLine = -1;
    iSLDefined[iLevel] = 0;
}

int16_t HandleScrollList() { return 0; }

void CloseScrollList() { iSLDefined[iLevel] = 0; }

void SetActiveSLpoint(int16_t) {}
void ClearActiveSLpoint() {}

int16_t SLLineUp() { return 1; }
int16_t SLLineDown() { return 1; }
int16_t SLPageUp() { return 1; }
int16_t SLPageDown() { return 1; }
int16_t SLHome() { return 1; }
int16_t SLEnd() { return 1; }
