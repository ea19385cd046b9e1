// Start-up, the program entry and shut-down.
#include "core/startup.h"

#include <cstdio>
#include <cstdlib>

#include "app/entry.h"
#include "controls/boolchoice.h"
#include "controls/critbox.h"
#include "controls/topmenu.h"
#include "core/dispatch.h"
#include "core/levels.h"
#include "core/resources.h"
#include "files/dos.h"
#include "files/dosfile.h"
#include "files/selector.h"
#include "gfx/display.h"
#include "gfx/text.h"
#include "input/events.h"
#include "input/hooks.h"
#include "input/mouse.h"
#include "machine/bios.h"

namespace {

constexpr int GLYPHS = 256;
constexpr uint16_t SINGLE_FLOPPY_BYTE = 0x0504;

// The adapter decides the mode, the last row, the font file and its height.
struct AdapterSetting {
    uint8_t mode;
    int16_t max_y;
};
constexpr AdapterSetting EGA_SETTING{EGA_GRAPHICS_MODE, 349};
constexpr AdapterSetting VGA_SETTING{VGA_GRAPHICS_MODE, 479};

// The video BIOS's font selector for a height; 0 = none.
uint8_t RomFontSelector(int16_t height) {
    switch (height) {
        case 8: return ROM_FONT_8X8;
        case 14: return ROM_FONT_8X14;
        case 16: return ROM_FONT_8X16;
        default: return 0;
    }
}


// The system font from its file: only a file of exactly one glyph table is
// taken. Returns false when the file is missing, unreadable or of another
// size; the buffer then stays allocated, unused, like every start-up buffer.
bool LoadFontFile(const char* file, int16_t height) {
    const uint32_t size = static_cast<uint32_t>(GLYPHS) * static_cast<uint32_t>(height);
    if (height <= 0 || size > 0xFFFF) return false;
    uint8_t* glyphs = static_cast<uint8_t*>(AllocBlock(static_cast<uint16_t>(size)));
    if (!glyphs) return false;
    if (ReadFileFrom(file, glyphs, 0, static_cast<uint16_t>(size)) &&
        lFileLength == static_cast<int32_t>(size)) {
        SetFont(glyphs, size);
        SetFontMetrics(height, 0, height);
        return true;
    }
    return false;
}

void LoadSystemFont(const char* file, int16_t height) {
    if (LoadFontFile(file, height)) return;
    machine::bios::FarPtr rom;
    if (uint8_t selector = RomFontSelector(height)) rom = GetRomFont(selector);
    if (rom.IsNull()) rom = FindRomFont(height);
    if (rom.IsNull()) {
        char message[96];
        std::snprintf(message, sizeof message,
                      "Program can not find EGA/VGA ROM %d pixels height font\n", height);
        FatalExit(message);
    }
    SetFont(rom);
    SetFontMetrics(height, 0, height);
}

void CheckMouseDriver() {
    if (MouseReset() == MOUSE_INSTALLED) return;
    std::printf("MS mouse driver not installed\n");
    std::printf("Press Esc to abort and any key to continue\n");
    std::fflush(stdout);
    // One key without echo (the input hooks are not in place yet); Esc ends
    // the program normally.
    if (DosReadKey() == KEY_ESC) DosExit(1);
}

// The current drive and directory as "C:\DIR\SUB" (at most START_DIR_SIZE
// bytes with the terminating 0).
void StoreStartDir() {
    const int drive = DosCurrentDisk();
    char below_root[DOS_DIR_BYTES] = {};
    if (!DosGetCurDir(below_root)) below_root[0] = 0;
    std::snprintf(StartDir, sizeof StartDir, "%c:\\%s", 'A' + drive, below_root);
}

}  // namespace

void Initialize(const char* ega_font, int16_t ega_height, const char* vga_font,
                int16_t vga_height, CursorShape* std_cursor) {
    // 1. The adapter decides the mode and the font.
    const int16_t adapter = DetectAdapter();
    if (adapter == ADAPTER_NONE) FatalExit("This program requies EGA/VGA adapters\n");
    const AdapterSetting setting = adapter == ADAPTER_EGA ? EGA_SETTING : VGA_SETTING;
    const char* font_file = adapter == ADAPTER_EGA ? ega_font : vga_font;
    const int16_t height = adapter == ADAPTER_EGA ? ega_height : vga_height;
    iMaxY = setting.max_y;

    // 2. The system font: the file, else the BIOS's ROM font, else a search.
    LoadSystemFont(font_file, height);

    // 3. The mouse driver.
    CheckMouseDriver();

    // 4. The screen-save reserve.
    SaveReserve = static_cast<uint8_t*>(AllocBlock(SAVE_RESERVE_SIZE));
    if (!SaveReserve) FatalExit("Allocate memory error in Initialize ( ... )\n");
    LimitBlock(SaveReserve, 0);  // untouched until a box is saved into it

    // 5. Icons and pointer shapes, stopping at the first failure.
    if (!LoadArrowIcons() || !LoadControlIcons() || !LoadCursors())
        FatalExit("Icon Load Error\n ");

    // 6. Every level's controls start empty.
    ResetLevels();

    // 7-9. The path, the critical-error hook, the running flag.
    ResetPath();
    SetCriticalErrorHandler(CriticalErrorBox);
    iRunning = 1;

    // 10-11. Graphics, and the pointer inside the screen.
    SetGraphicsMode(setting.mode);
    MouseShow();
    MouseSetRange(0, 0, MOUSE_MAX_X, static_cast<int16_t>(iMaxY - 1));

    // 12. Layout units and the standard pointer.
    iSystemFontHeight = height;
    iSystemFontWidth = SYSTEM_FONT_WIDTH;
    pStdCursor = std_cursor;
    SetPointerShape(pStdCursor);

    // 13. Where to return at the end.
    StoreStartDir();
}

void Shutdown() {
    machine::bios::WriteLowByte(SINGLE_FLOPPY_BYTE, 0);
    ChangeToPath(StartDir);
    SetTextMode();
}

int ProgramEntry() {
    Initialize(EGA_FONT_FILE, EGA_FONT_HEIGHT, VGA_FONT_FILE, VGA_FONT_HEIGHT, &StdCursor);
    InstallInput();
    UserStart();
    while (PollInput()) HandleEvent();
    RemoveInput();
    Shutdown();
    return 0;
}
