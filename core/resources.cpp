// Icon and pointer-shape slots and their loaders.
#include "core/resources.h"

#include <cstring>

#include "files/dosfile.h"
#include "input/mouse.h"

uint8_t ArrLeftIcon[ARROW_H_BYTES];
uint8_t ArrRightIcon[ARROW_H_BYTES];
uint8_t ArrUpIcon[ARROW_V_BYTES];
uint8_t ArrDownIcon[ARROW_V_BYTES];

CursorShape StdCursor;
CursorShape WaitCursor;
CursorShape SelectCursor;
CursorShape ISCursor;

namespace {

struct IconFile {
    const char* name;
    uint8_t* slot;
    uint16_t size;
};
// In the order they are read; the loader stops at the first that fails.
const IconFile ARROW_FILES[] = {
    {"arrleft.icn", ArrLeftIcon, ARROW_H_BYTES},
    {"arrright.icn", ArrRightIcon, ARROW_H_BYTES},
    {"arrup.icn", ArrUpIcon, ARROW_V_BYTES},
    {"arrdown.icn", ArrDownIcon, ARROW_V_BYTES},
};

struct CursorFile {
    const char* name;
    CursorShape* slot;
};
const CursorFile CURSOR_FILES[] = {
    {"stdarr.crs", &StdCursor},
    {"wait.crs", &WaitCursor},
    {"select.crs", &SelectCursor},
    {"is.crs", &ISCursor},
};

// The file's words are little-endian whatever the host's order is.
uint16_t LittleWord(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

void PutLittleWord(uint8_t* bytes, uint16_t word) {
    bytes[0] = static_cast<uint8_t>(word & 0xFF);
    bytes[1] = static_cast<uint8_t>(word >> 8);
}

}  // namespace

int16_t ReadResourceFile(const char* name, void* slot, int16_t start, uint16_t size) {
    const int16_t handle = DosOpen(name);
    if (handle < 0) return 0;
    int16_t got = -1;
    if (DosSeek(handle, start, 0) >= 0) got = DosRead(handle, slot, size);
    DosClose(handle);
    // The contents are not examined: a file that ends at or before `start`
    // reads nothing and leaves the slot as it was.
    return got >= 0 ? 1 : 0;
}

int16_t LoadArrowIcons() {
    for (const IconFile& file : ARROW_FILES)
        if (!ReadResourceFile(file.name, file.slot, ICON_FILE_START, file.size)) return 0;
    return 1;
}

int16_t LoadCursors() {
    for (const CursorFile& file : CURSOR_FILES) {
        CursorShape& shape = *file.slot;
        // The slot in the file's byte order, so that a short file changes
        // only the bytes it holds.
        uint8_t bytes[CURSOR_SHAPE_BYTES];
        bytes[0] = static_cast<uint8_t>(shape.iHotX);
        bytes[1] = static_cast<uint8_t>(shape.iHotY);
        for (int i = 0; i < CURSOR_MASK_WORDS; ++i) {
            PutLittleWord(bytes + 2 + 2 * i, shape.ScreenMask[i]);
            PutLittleWord(bytes + 2 + 2 * CURSOR_MASK_WORDS + 2 * i, shape.CursorMask[i]);
        }
        if (!ReadResourceFile(file.name, bytes, CURSOR_FILE_START, CURSOR_SHAPE_BYTES)) return 0;
        shape.iHotX = static_cast<int8_t>(bytes[0]);
        shape.iHotY = static_cast<int8_t>(bytes[1]);
        for (int i = 0; i < CURSOR_MASK_WORDS; ++i) {
            shape.ScreenMask[i] = LittleWord(bytes + 2 + 2 * i);
            shape.CursorMask[i] = LittleWord(bytes + 2 + 2 * CURSOR_MASK_WORDS + 2 * i);
        }
    }
    return 1;
}

void SetPointerShape(const CursorShape* shape) {
    uint16_t masks[2 * CURSOR_MASK_WORDS];
    std::memcpy(masks, shape->ScreenMask, sizeof shape->ScreenMask);
    std::memcpy(masks + CURSOR_MASK_WORDS, shape->CursorMask, sizeof shape->CursorMask);
    MouseHide();
    MouseSetCursor(masks, shape->iHotX, shape->iHotY);
    MouseShow();
}
