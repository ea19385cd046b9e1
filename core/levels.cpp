// The life of a level: the start-up reset, saved areas, the low-memory
// question, closing.
//
// Sections: start-up; saved areas; closing.
#include "core/levels.h"

#include "controls/msgbox.h"
#include "controls/topmenu.h"
#include "core/controlkinds.h"
#include "core/dispatch.h"
#include "core/startup.h"
#include "files/dosfile.h"
#include "gfx/image.h"
#include "input/events.h"
#include "input/mouse.h"

// ---- Start-up ----------------------------------------------------------------------------

void ResetLevels() {
    for (int16_t level = 0; level < MAX_LEVEL_NUM; ++level) {
        iLevel = level;
        for (const ControlKind* k : KindsInOrder(Walk::Reset)) k->reset();
    }
}

// ---- Saved areas -----------------------------------------------------------------------

int16_t iLowMemoryBox = 0;

namespace {

constexpr int PLANES = 4;
// The blocks of each level's saved area, plane 3 first; null when none.
uint8_t* LevelArea[MAX_LEVEL_NUM][PLANES];
// 1 when the level's area went into the reserve. The restore follows where
// the save went rather than the flags at the time of the restore: the
// critical-error flag outlives its box, and a box saved into blocks before
// it was raised must still get its own blocks back (and free them).
int16_t iLevelInReserve[MAX_LEVEL_NUM];

uint8_t* ReservePlane(int p) { return SaveReserve + p * SAVE_RESERVE_PLANE; }

// The reserve may be touched only while a level's area is in it.
void OpenReserve() { LimitBlock(SaveReserve, SAVE_RESERVE_SIZE); }
void CloseReserveWhenUnused() {
    for (int16_t level : iLevelInReserve)
        if (level) return;
    LimitBlock(SaveReserve, 0);
}

void MoveArea(uint8_t save, const Rect* r, uint8_t* const planes[PLANES]) {
    MouseHide();
    MoveScreenArea(save, r->x1, r->y1, r->x2, r->y2, planes[0], planes[1], planes[2], planes[3]);
    MouseShow();
}

}  // namespace

void ResetSavedAreas() {
    for (auto& level : LevelArea)
        for (uint8_t*& plane : level) plane = nullptr;
    for (int16_t& in_reserve : iLevelInReserve) in_reserve = 0;
    iLowMemoryBox = 0;
}

uint16_t LevelAreaPlaneBytes(const Rect* rect) {
    return static_cast<uint16_t>((rect->y2 - rect->y1 + 1) * ((rect->x2 - rect->x1 + 2) / 8 + 2));
}

int16_t SaveLevelArea(const Rect* rect) {
    const uint16_t size = LevelAreaPlaneBytes(rect);
    // What the copy really writes: never more than a block or a quarter of
    // the reserve holds.
    const uint32_t copied = ScreenAreaPlaneBytes(rect->x1, rect->y1, rect->x2, rect->y2);
    uint8_t** blocks = LevelArea[iLevel];
    // The reserve only holds what fits in its quarters; a larger area takes
    // blocks like any other box.
    if ((iCriticalBox || iLowMemoryBox) && SaveReserve != nullptr && copied <= SAVE_RESERVE_PLANE) {
        uint8_t* reserve[PLANES] = {ReservePlane(0), ReservePlane(1), ReservePlane(2), ReservePlane(3)};
        OpenReserve();
        MoveArea(1, rect, reserve);
        iLevelInReserve[iLevel] = 1;
        return 1;
    }
    for (int p = 0; p < PLANES; ++p) blocks[p] = nullptr;
    int obtained = 0;
    while (copied <= size && obtained < PLANES) {
        blocks[obtained] = static_cast<uint8_t*>(AllocBlock(size));
        if (blocks[obtained] == nullptr) break;
        ++obtained;
    }
    if (obtained == PLANES) {
        MoveArea(1, rect, blocks);
        iLevelInReserve[iLevel] = 0;
        return 1;
    }
    for (int p = 0; p < obtained; ++p) {
        FreeBlock(blocks[p]);
        blocks[p] = nullptr;
    }
    // The question itself lives in the reserve; if even that failed there is
    // nobody left to ask.
    if (iLowMemoryBox) {
        PopPath();
        return 0;
    }
    AskLowMemory("Not enough memory. Exit ?");
    PopPath();
    return 0;
}

void RestoreLevelArea(const Rect* rect) {
    uint8_t** blocks = LevelArea[iLevel];
    if (iLevelInReserve[iLevel]) {
        iLevelInReserve[iLevel] = 0;
        uint8_t* reserve[PLANES] = {ReservePlane(0), ReservePlane(1), ReservePlane(2), ReservePlane(3)};
        MoveArea(0, rect, reserve);
        CloseReserveWhenUnused();
        return;
    }
    // A level whose box saved nothing (the menu bar) has nothing to restore.
    if (blocks[0] == nullptr) return;
    MoveArea(0, rect, blocks);
    for (int p = 0; p < PLANES; ++p) {
        FreeBlock(blocks[p]);
        blocks[p] = nullptr;
    }
}

void AskLowMemory(const char* question) {
    // The question's own box goes into the reserve.
    iLowMemoryBox = 1;
    if (AskBoxPrintf(question)) StopMainLoop();
    iLowMemoryBox = 0;
}

// ---- Closing -------------------------------------------------------------------------------

void CloseLevel() {
    MouseHide();
    ClearFocus();
    for (const ControlKind* k : KindsInOrder(Walk::Close)) k->close();
    RestoreLevelArea(&LevelBox[iLevel]);
    PopPath();
    iModalBox = 0;
    if (pStdCursor != nullptr) SetPointerShape(pStdCursor);
    MouseShow();
}

void CloseAllLevels() {
    while (iLevel > 0) CloseLevel();
}
