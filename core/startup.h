// The program's life cycle: the program entry, Initialize and Shutdown, and
// the toolkit globals that start-up sets and everything else reads.
//
// Initialize checks the adapter, picks the mode and the system font, resets
// the mouse driver, reserves the screen-save memory, loads the icons and
// pointer shapes, empties the control tables of every level, installs the
// critical-error hook and switches to graphics. Each configuration error is
// reported in text mode and ends the program. Shutdown gives back what the
// program changed: the single-floppy byte, the current directory, the mode.
#pragma once

#include <cstdint>

#include "core/resources.h"

constexpr int START_DIR_SIZE = 80;             // bytes of StartDir, with its 0
constexpr uint16_t SAVE_RESERVE_SIZE = 20800;  // four planes of 5200 bytes
constexpr int16_t SYSTEM_FONT_WIDTH = 8;
constexpr int16_t MOUSE_MAX_X = 638;           // the pointer's right limit
constexpr uint8_t KEY_ESC = 27;

// The font files and heights the program entry passes.
constexpr const char* EGA_FONT_FILE = "ega!font.fnt";
constexpr int16_t EGA_FONT_HEIGHT = 14;
constexpr const char* VGA_FONT_FILE = "vga!font.fnt";
constexpr int16_t VGA_FONT_HEIGHT = 16;

extern int16_t iSystemFontHeight;  // 14 on the EGA, 16 on the VGA
extern int16_t iSystemFontWidth;   // 8
extern int16_t iMaxY;              // 349 or 479
extern CursorShape* pStdCursor;    // the standard pointer shape
extern uint8_t* SaveReserve;       // SAVE_RESERVE_SIZE bytes
extern char StartDir[START_DIR_SIZE];

// Returns only on success; every failure ends the program.
void Initialize(const char* ega_font, int16_t ega_height, const char* vga_font,
                int16_t vga_height, CursorShape* std_cursor);
void Shutdown();

// Initialize, the input hooks, UserStart, the main loop, RemoveInput and
// Shutdown. Returns the exit code of a normal end (0).
int ProgramEntry();
