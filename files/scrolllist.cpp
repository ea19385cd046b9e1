// The scroll list.
#include "files/scrolllist.h"

#include <algorithm>
#include <cstring>

#include "controls/msgbox.h"
#include "controls/topmenu.h"
#include "core/levels.h"
#include "files/dosfile.h"
#include "input/events.h"

int16_t iSLDefined[MAX_LEVEL_NUM] = {};
int16_t iSLHeld[MAX_LEVEL_NUM] = {};
int16_t iActiveLine = -1;
int16_t iLastItem = -1;
SLItem* pCurItem = nullptr;

// ---- Items ---------------------------------------------------------------------------------

int16_t AppendSLItem(int16_t kind, const char* name, const char* text) {
    auto* item = static_cast<SLItem*>(AllocBlock(sizeof(SLItem)));
    if (item == nullptr) {
        // The question's box is saved in the reserve: there is no memory for
        // its own blocks either.
        iLowMemoryBox = 1;
        if (AskBoxPrintf("Not enough SL memory. Exit ?")) StopMainLoop();
        iLowMemoryBox = 0;
        return 0;
    }
    std::memset(item, 0, sizeof(SLItem));
    item->kind = kind;
    if (name != nullptr) std::strncpy(item->name, name, sizeof(item->name) - 1);
    std::memset(item->text, ' ', SL_TEXT_LEN);
    if (text != nullptr) std::memcpy(item->text, text, std::min<size_t>(std::strlen(text), SL_TEXT_LEN));
    // Appending always happens at the end; the cursor may have wandered.
    SLItem* last = MoveToSLItem(iLastItem);
    item->index = static_cast<int16_t>(iLastItem + 1);
    item->previous = last;
    if (last != nullptr) last->next = item;
    iLastItem = item->index;
    pCurItem = item;
    return 1;
}

SLItem* MoveToSLItem(int16_t index) {
    if (pCurItem == nullptr || index < 0 || index > iLastItem) return nullptr;
    while (pCurItem->index > index && pCurItem->previous != nullptr) pCurItem = pCurItem->previous;
    while (pCurItem->index < index && pCurItem->next != nullptr) pCurItem = pCurItem->next;
    return pCurItem;
}

void FreeScrollList() {
    // There is one list at a time: a level that does not hold it (a message
    // box over the load box, say) must not release what the level below shows.
    if (iSLHeld[iLevel] == 0) return;
    iSLHeld[iLevel] = 0;
    SLItem* item = MoveToSLItem(iLastItem);
    while (item != nullptr) {
        SLItem* previous = item->previous;  // taken before the block goes
        FreeBlock(item);
        item = previous;
    }
    pCurItem = nullptr;
    iLastItem = -1;
}

// ---- Levels and focus ------------------------------------------------------------------------

// Not built yet: no level defines a list, so the handler, the focus and the
// keys never act.
void ResetScrollList() {
    iActiveLine = -1;
    iSLDefined[iLevel] = 0;
}

int16_t HandleScrollList() { return 0; }

void CloseScrollList() {
    FreeScrollList();
    iSLDefined[iLevel] = 0;
}

void SetActiveSLpoint(int16_t) {}
void ClearActiveSLpoint() {}

int16_t SLLineUp() { return 1; }
int16_t SLLineDown() { return 1; }
int16_t SLPageUp() { return 1; }
int16_t SLPageDown() { return 1; }
int16_t SLHome() { return 1; }
int16_t SLEnd() { return 1; }
