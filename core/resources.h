// The toolkit's small pictures and pointer shapes: the four scroll-bar arrow
// icons and the four pointer shapes, read once at start-up into fixed slots,
// and the hand-over of a shape to the mouse driver.
//
// An icon file is a 2-byte header that is not read and the image rows, each
// (width + 7) / 8 bytes, bit 7 leftmost. A pointer-shape file is 66 bytes:
// the hot spot (two signed bytes) and the driver's screen and cursor masks
// (16 little-endian words each, bit 15 leftmost). A file longer than its slot
// is cut to the slot; a shorter one fills the slot's start.
#pragma once

#include <cstdint>

// ---- Slots --------------------------------------------------------------------

constexpr int16_t ICON_FILE_START = 2;    // icon files: the header is skipped
constexpr int16_t CURSOR_FILE_START = 0;  // shape files are read whole
constexpr uint16_t ARROW_H_BYTES = 39;    // 24 x 13: three bytes a row
constexpr uint16_t ARROW_V_BYTES = 32;    // 16 x 16: two bytes a row
constexpr int16_t ARROW_H_WIDTH = 24, ARROW_H_HEIGHT = 13;
constexpr int16_t ARROW_V_WIDTH = 16, ARROW_V_HEIGHT = 16;
constexpr uint16_t CURSOR_SHAPE_BYTES = 66;
constexpr int CURSOR_MASK_WORDS = 16;

// The mouse driver's graphics pointer: the screen is ANDed with ScreenMask,
// then XORed with CursorMask. The layout is the file's, byte for byte.
struct CursorShape {
    int8_t iHotX;
    int8_t iHotY;
    uint16_t ScreenMask[CURSOR_MASK_WORDS];
    uint16_t CursorMask[CURSOR_MASK_WORDS];
};
static_assert(sizeof(CursorShape) == CURSOR_SHAPE_BYTES, "a shape is its file");

extern uint8_t ArrLeftIcon[ARROW_H_BYTES];   // "arrleft.icn"
extern uint8_t ArrRightIcon[ARROW_H_BYTES];  // "arrright.icn"
extern uint8_t ArrUpIcon[ARROW_V_BYTES];     // "arrup.icn"
extern uint8_t ArrDownIcon[ARROW_V_BYTES];   // "arrdown.icn"

extern CursorShape StdCursor;     // "stdarr.crs": the standard arrow
extern CursorShape WaitCursor;    // "wait.crs": while a drive or list entry is acted on
extern CursorShape SelectCursor;  // "select.crs": loaded and kept
extern CursorShape ISCursor;      // "is.crs": over an input string

// ---- Loading ------------------------------------------------------------------

// Reads `name` from byte `start` into `slot` of `size` bytes: at most `size`
// bytes (a longer file is cut, a shorter one fills the slot's start). 1, or 0
// when the file cannot be opened or read.
int16_t ReadResourceFile(const char* name, void* slot, int16_t start, uint16_t size);

// The four arrows, in the order above; 1, or 0 at the first failure.
int16_t LoadArrowIcons();
// The four shapes, in the order above; 1, or 0 at the first failure.
int16_t LoadCursors();

// Hands the shape to the mouse driver (function 9), the hot spot widened
// with its sign. The pointer is hidden meanwhile.
void SetPointerShape(const CursorShape* shape);
