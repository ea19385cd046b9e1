// The icon editor's start and its menu commands.
//
// Sections: document state and texts; start; the command table.
#include "app/commands.h"

#include <cstring>

#include "app/canvas.h"
#include "app/command_tail.h"
#include "app/document.h"
#include "app/history.h"
#include "app/newdialog.h"
#include "app/options.h"
#include "files/filebox.h"
#include "controls/inputstring.h"
#include "controls/msgbox.h"
#include "controls/topmenu.h"
#include "core/dispatch.h"
#include "core/frames.h"
#include "core/int16.h"
#include "core/levels.h"
#include "core/startup.h"
#include "files/dosfile.h"
#include "files/selector.h"
#include "gfx/draw.h"
#include "gfx/text.h"
#include "input/events.h"
#include "input/mouse.h"

// ---- Document state and texts ------------------------------------------------------------

uint8_t* FileBuff = nullptr;
uint8_t* IconBits = nullptr;
uint8_t iIconByteWidth = 0;
uint8_t iIconPixelHeight = 0;
char FileName[FILE_NAME_SIZE] = "";
int16_t iIconLoaded = 0;

void ResetDocumentState() {
    iIconByteWidth = iIconPixelHeight = 0;
    FileName[0] = 0;
    iIconLoaded = 0;
}

// The menu labels; their blanks set the button widths, and the labels of one
// pull-down are padded to the same length. " Файл " is in code page 866.
const char* ButtonTexts[BUTTON_TEXT_NUM] = {
    TM_OK_TEXT,
    TM_CANCEL_TEXT,
    " \x94\xA0\xA9\xAB ",
    " Edit ",
    " Options ",
    " Load       ",
    " New        ",
    " Save As... ",
    " About      ",
    " Exit       ",
    " Clear ",
};

// "Библиотека для разработки графического пользовательского интерфейса
// Corvan 2.0" in code page 866.
const char BANNER_TEXT[] =
    "\x81\xA8\xA1\xAB\xA8\xAE\xE2\xA5\xAA\xA0 \xA4\xAB\xEF \xE0\xA0\xA7\xE0\xA0\xA1\xAE\xE2\xAA"
    "\xA8 \xA3\xE0\xA0\xE4\xA8\xE7\xA5\xE1\xAA\xAE\xA3\xAE \xAF\xAE\xAB\xEC\xA7\xAE\xA2\xA0\xE2"
    "\xA5\xAB\xEC\xE1\xAA\xAE\xA3\xAE \xA8\xAD\xE2\xA5\xE0\xE4\xA5\xA9\xE1\xA0 Corvan 2.0";

// Each line but the last is padded to the wrap width, so that the next one
// starts a line of its own.
const char ABOUT_TEXT[] =
    "      Pixwright icon editor        "
    "for monochrome icons, built on the "
    "Corvan 2.0 graphical toolkit.      "
    "Copyright (c) %s the Pixwright   "
    "authors. Drawn and written in %d.";

const char EXIT_QUESTION[] = " This will end Pixwright session.\t  Are  you  sure?";

namespace {

constexpr int16_t BANNER_COLUMNS = 80;
constexpr int16_t ABOUT_YEAR = 1990;
constexpr const char* ABOUT_YEAR_TEXT = "1990";

// The desktop: a 16 x 16 checkerboard, dark grey on white.
constexpr uint8_t DESKTOP_PATTERN[32] = {
    0x55, 0x55, 0xAA, 0xAA, 0x55, 0x55, 0xAA, 0xAA, 0x55, 0x55, 0xAA, 0xAA, 0x55, 0x55, 0xAA, 0xAA,
    0x55, 0x55, 0xAA, 0xAA, 0x55, 0x55, 0xAA, 0xAA, 0x55, 0x55, 0xAA, 0xAA, 0x55, 0x55, 0xAA, 0xAA,
};
constexpr uint8_t DESKTOP_INK = 8, DESKTOP_PAPER = 15;

}  // namespace

void FillDesktop(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    SetFillPattern(DESKTOP_PATTERN, DESKTOP_INK, DESKTOP_PAPER);
    SetFillMode(1);
    FillBar(x1, y1, x2, y2);
    SetFillMode(0);
}

// ---- Start ----------------------------------------------------------------------------------

void UserStart() {
    FileBuff = static_cast<uint8_t*>(AllocBlock(FILE_BUFF_SIZE));
    if (FileBuff == nullptr) FatalExit("FileBuff allocate memory error in  UserStart\n");

    MouseHide();
    FillDesktop(0, 0, SCREEN_WIDTH - 1, iMaxY);

    // The banner padded with blanks so that its white band spans the screen.
    char banner[BANNER_COLUMNS + 1];
    std::memset(banner, ' ', BANNER_COLUMNS);
    banner[BANNER_COLUMNS] = 0;
    const size_t n = std::strlen(BANNER_TEXT);
    std::memcpy(banner, BANNER_TEXT, n < BANNER_COLUMNS ? n : BANNER_COLUMNS);
    SetTextColors(0, 15);
    DrawText(banner, 0, I16(iMaxY - iSystemFontHeight));

    DefineTopMenu(0, 1, 2, 3);
    MouseShow();
    ResetHistory();
    LoadCommandTailDocument();
}

void AskExit() {
    // The question needs a level of its own (the window's close button may
    // be pressed with every level in use).
    if (iLevel >= MAX_LEVEL_NUM - 1) return;
    if (AskBoxPrintf(EXIT_QUESTION)) StopMainLoop();
}

// ---- The command table ----------------------------------------------------------------------

namespace {

constexpr int MAX_COMMAND_DEPTH = 3;

void FilePullDown() { DefinePullDown(1, I16(iSystemFontHeight + 10), 5, 5); }
void EditPullDown() { DefinePullDown(54, I16(iSystemFontHeight + 10), 10, 1); }
void About() {
    MessageBoxPrintf(ABOUT_TEXT, ABOUT_YEAR_TEXT, static_cast<int>(ABOUT_YEAR));
    PopPath();
}
void Exit() {
    AskExit();
    PopPath();
}
// Clear gives back its own level and closes the Edit pull-down under it.
void Clear() {
    PopPath();
    CloseAllLevels();
    if (iIconLoaded) {
        RecordStep();
        ClearIcon();
        DrawCanvas();
        ShowDocumentState();
    }
}
void LoadBox() { LoadFileNameBox(170, I16(5 * iSystemFontHeight), ICON_MASK); }
void SaveAsBox() { SaveFileNameBox(170, I16(7 * iSystemFontHeight), "Save file as : ", FileName); }
// A saved document closes the box; a refused name leaves it open with the
// document's name back in the field, marked for retyping.
void SaveAsOk() {
    PopPath();
    if (SaveIcon()) {
        CloseAllLevels();
        DrawCanvas();
        return;
    }
    iCurIS = 0;
    RedefineIS(FileName);
    SetFocus(FOCUS_IS, 1, 0);
}
void New() { NewDialog(130, I16(7 * iSystemFontHeight), ICON_MASK); }
void Options() { OptionsDialog(100, I16(7 * iSystemFontHeight)); }

struct Command {
    int16_t depth;                     // entries of the path chosen
    int16_t path[MAX_COMMAND_DEPTH];   // the buttons chosen on levels 0..depth-1
    void (*run)();
};

constexpr Command COMMANDS[] = {
    {1, {0}, FilePullDown},
    {2, {0, 0}, LoadBox},
    {3, {0, 0, 0}, AcceptFileName},
    {2, {0, 1}, New},
    {3, {0, 1, 0}, NewOk},
    {2, {0, 2}, SaveAsBox},
    {3, {0, 2, 0}, SaveAsOk},
    {2, {0, 3}, About},
    {2, {0, 4}, Exit},
    {1, {1}, EditPullDown},
    {2, {1, 0}, Clear},
    {1, {2}, Options},
    {2, {2, 0}, OptionsOk},
};

// The row matches with its -1 after the chosen entries and -2 beyond.
bool Matches(const Command& c) {
    for (int16_t d = 0; d < MAX_LEVEL_NUM; ++d) {
        const int16_t want = d < c.depth ? c.path[d] : d == c.depth ? PATH_NONE : PATH_BEYOND;
        if (Path[d] != want) return false;
    }
    return true;
}

}  // namespace

void UserCommand() {
    for (const Command& c : COMMANDS)
        if (Matches(c)) {
            c.run();
            return;
        }
    PopPath();
}
