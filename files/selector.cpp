// The file selector.
//
// Sections: state; paths; the list; the title line; activation.
#include "files/selector.h"

#include <cstdio>
#include <cstring>

#include "app/entry.h"
#include "controls/critbox.h"
#include "files/filebox.h"
#include "controls/inputstring.h"
#include "controls/msgbox.h"
#include "controls/topmenu.h"
#include "core/dispatch.h"
#include "core/frames.h"
#include "core/int16.h"
#include "core/levels.h"
#include "core/resources.h"
#include "core/startup.h"
#include "files/dos.h"
#include "files/dosfile.h"
#include "files/scrolllist.h"
#include "gfx/text.h"
#include "input/events.h"
#include "input/mouse.h"
#include "machine/bios.h"

// ---- State --------------------------------------------------------------------------------

const char* const ReservedNames[RESERVED_NAME_NUM] = {
    "con", "prn", "nul", "aux", "lpt1", "lpt2", "lpt3", "com1", "com2", "com3", "com4",
};

int16_t iHaveFiles = 0;
int16_t iNoParent = 0;
int16_t iDirsDone = 0;
int16_t iNameWasDir = 0;

void ResetSelectorState() { iNameWasDir = 0; }
int16_t iFileFound = 0;

namespace {

constexpr uint16_t EQUIPMENT_HAS_DISKETTES = 0x0001;
constexpr uint16_t EQUIPMENT_DISKETTE_SHIFT = 6;  // bits 7-6: diskette drives - 1
constexpr uint16_t EQUIPMENT_DISKETTE_MASK = 0x3;
constexpr uint8_t DRIVE_B = 1;
constexpr uint8_t DIR_ONLY_ATTRIBUTE = 0x10;  // a directory with no other bit
constexpr const char* PROBE_PATTERN = "*.*";  // "*" then ".*"

// The title line's place, kept for RedrawDirTitle.
int16_t iDirTitleX = 0, iDirTitleY = 0, iDirTitleWidth = 0;

bool IsWildcard(char c) { return c == '*' || c == '?'; }

// Bounded copy and append into a buffer of `size` bytes, always terminated.
void CopyText(char* to, const char* from, size_t size) {
    std::snprintf(to, size, "%s", from != nullptr ? from : "");
}
void AppendText(char* to, const char* from, size_t size) {
    const size_t used = std::strlen(to);
    if (used + 1 < size) std::snprintf(to + used, size - used, "%s", from);
}

// A drive fault met by the last DOS call has been answered in the
// critical-error box: tells so and clears the flag, so that the boxes that
// follow save their screens in memory of their own again.
bool TookDriveFault() {
    if (!iCriticalBox) return false;
    iCriticalBox = 0;
    return true;
}

// Touches the drive of `prefix` (a drive and directory, possibly empty) by
// opening a pattern, which never opens a file, so that a drive fault reaches
// the critical-error box now rather than in the middle of a listing. True
// when the drive failed and the box was answered "ignore"; a fault answered
// "retry" until the drive was ready is no fault.
bool ProbeDrive(const char* prefix) {
    char probe[PATH_SIZE * 2];
    CopyText(probe, prefix, sizeof probe);
    AppendText(probe, PROBE_PATTERN, sizeof probe);
    iCriticalBox = 0;
    const int16_t handle = DosOpen(probe);
    if (handle >= 0) DosClose(handle);
    return TookDriveFault() && iCritErrorAnswer == 0;
}

// A typed name as the message `format` shows it: control characters (a tab
// would widen the line by up to eight columns) become blanks, and the name
// is shortened only when the message would otherwise not fit its box, so
// that every message reads whole wherever it can.
constexpr int16_t MESSAGE_NAME_KEEP = 15;
constexpr int16_t MESSAGE_NAME_MAX = 40;
void MessageName(char* out, const char* name, size_t size, const char* format) {
    CopyText(out, name, size);
    for (char* c = out; *c != 0; ++c)
        if (static_cast<uint8_t>(*c) < 0x20) *c = ' ';
    static char message[BOX_TEXT_SIZE], layout[BOX_TEXT_SIZE];
    const int length = std::snprintf(message, sizeof message, format, out);
    if (length >= 0 && length < static_cast<int>(sizeof message) &&
        MeasureText(message, BOX_TEXT_WIDTH) <= BOX_TEXT_SIZE &&
        WrapText(message, layout, BOX_TEXT_WIDTH, BOX_TEXT_SIZE) > 0)
        return;
    ShortenString(out, MESSAGE_NAME_KEEP, MESSAGE_NAME_MAX);
}

constexpr char DIRECTORY_NOT_FOUND[] = "Directory %s not found";
constexpr char FILE_NOT_FOUND[] = "File %s not found";

void ShowWaitPointer() { SetPointerShape(&WaitCursor); }
void ShowStdPointer() {
    if (pStdCursor != nullptr) SetPointerShape(pStdCursor);
}

}  // namespace

// ---- Paths ----------------------------------------------------------------------------------

void SetSingleDriveLetter(const char* path) {
    const int16_t drive = DriveOfPath(path);
    if (drive == 0 || drive == DRIVE_B) machine::bios::WriteLowByte(FLOPPY_LETTER_BYTE, static_cast<uint8_t>(drive));
}

int16_t IsSingleFloppy() {
    const uint16_t equipment = machine::bios::EquipmentList();
    if (!(equipment & EQUIPMENT_HAS_DISKETTES)) return 0;
    return ((equipment >> EQUIPMENT_DISKETTE_SHIFT) & EQUIPMENT_DISKETTE_MASK) == 0 ? 1 : 0;
}

void GetCurrentPath(char* buffer, int16_t size) {
    char below_root[DOS_DIR_BYTES] = {};
    if (!DosGetCurDir(below_root)) below_root[0] = 0;
    std::snprintf(buffer, static_cast<size_t>(size), "%c:\\%s", 'A' + DosCurrentDisk(), below_root);
}

int16_t ChangeToPath(const char* path) {
    if (path == nullptr) return 0;
    ShowWaitPointer();
    SetSingleDriveLetter(path);
    PathParts parts;
    SplitPath(path, &parts);
    const int16_t drive = DriveOfPath(path);

    char prefix[PATH_SIZE * 2];
    CopyText(prefix, parts.drive, sizeof prefix);
    AppendText(prefix, parts.dir, sizeof prefix);
    const bool fault = ProbeDrive(prefix);
    ShowStdPointer();
    if (fault) return 0;

    if (parts.drive[0] != 0) {
        // A drive part without a letter ("1:") names no drive at all.
        const uint8_t count = drive >= 0 ? DosSelectDisk(static_cast<uint8_t>(drive)) : DosSelectDisk(DosCurrentDisk());
        if (drive < 0 || drive >= count) {
            MessageBoxPrintf(INVALID_DRIVE_MESSAGE);
            return 0;
        }
    }
    if (parts.dir[0] != 0) {
        const size_t n = std::strlen(parts.dir);
        if (n > 1) parts.dir[n - 1] = 0;
        if (!DosChangeDir(parts.dir)) {
            TookDriveFault();
            char shown[PATH_SIZE];
            MessageName(shown, parts.dir, sizeof shown, DIRECTORY_NOT_FOUND);
            MessageBoxPrintf(DIRECTORY_NOT_FOUND, shown);
            return 0;
        }
    }
    if (parts.name[0] != 0 || parts.ext[0] != 0) {
        char name[PATH_SIZE * 2];
        CopyText(name, parts.name, sizeof name);
        AppendText(name, parts.ext, sizeof name);
        if (DosChangeDir(name)) iNameWasDir = 1;
        TookDriveFault();
    }
    return 1;
}

int16_t ValidatePath(const char* path) {
    char remembered[PATH_SIZE];
    GetCurrentPath(remembered, sizeof remembered);
    const int16_t r = ChangeToPath(path);
    // Back to where the user was: the drive first, then its directory.
    DosSelectDisk(static_cast<uint8_t>(DriveOfPath(remembered)));
    DosChangeDir(remembered + 2);
    TookDriveFault();
    iNameWasDir = 0;  // nothing of the path stays current
    return r != 0 ? 1 : 0;
}

int16_t FileExists(const char* path) {
    DosFindRecord record;
    const int16_t found = DosFindFirst(path, SEARCH_FILES, &record);
    TookDriveFault();
    return found != 0 ? 1 : 0;
}

int16_t IsReservedName(const char* path) {
    PathParts parts;
    SplitTypedPath(path, &parts);
    for (const char* reserved : ReservedNames)
        if (std::strcmp(parts.name, reserved) == 0) return 1;
    return 0;
}

int16_t CheckFileName(const char* name) {
    if (iNameWasDir) {
        iNameWasDir = 0;
        return 0;
    }
    if (IsReservedName(ISText[0])) {
        ShowReservedNameMessage();
        iCurIS = 0;
        RedefineIS(pFileNameText);
        return 0;
    }
    if (FileExists(name)) {
        iFileFound = 1;
        return 1;
    }
    ShowFileNotFound(name);
    iFileFound = 0;
    return 0;
}

void ShowReservedNameMessage() { MessageBoxPrintf("This reserved DOS name is not allowed."); }

void ShowFileNotFound(const char* name) {
    // Room for a name longer than a path: the command line may give one.
    constexpr size_t NAME_ROOM = 2 * PATH_SIZE;
    char upper[NAME_ROOM];
    CopyText(upper, name, sizeof upper);
    for (char* c = upper; *c != 0; ++c) *c = UpperCaseChar(*c);
    char shown[NAME_ROOM];
    MessageName(shown, upper, sizeof shown, FILE_NOT_FOUND);
    MessageBoxPrintf(FILE_NOT_FOUND, shown);
}

// ---- The list ----------------------------------------------------------------------------------

namespace {

// The item text: `open`, the name, `close`, padded with blanks to
// SL_TEXT_LEN characters.
void ItemText(char* text, const char* open, const char* name, const char* close) {
    std::memset(text, ' ', SL_TEXT_LEN);
    text[SL_TEXT_LEN] = 0;
    size_t at = 0;
    for (const char* part : {open, name, close})
        for (const char* c = part; *c != 0 && at < static_cast<size_t>(SL_TEXT_LEN); ++c) text[at++] = *c;
}

void LowerName(char* to, const char* from, size_t size) {
    CopyText(to, from, size);
    for (char* c = to; *c != 0; ++c) *c = LowerCaseChar(*c);
}

// Each search pass gives up on the directory once a drive fault was answered:
// the listing then shows only what it found before.
bool FilesPass(const char* mask) {
    DosFindRecord record;
    iHaveFiles = 0;
    for (int16_t found = DosFindFirst(mask, SEARCH_FILES, &record); found; found = DosFindNext(&record)) {
        char name[sizeof(SLItem::name)], text[SL_TEXT_LEN + 1];
        LowerName(name, record.name, sizeof name);
        ItemText(text, "", name, "");
        if (!AppendSLItem(SL_FILE, name, text)) return false;
        iHaveFiles = 1;
    }
    return true;
}

bool ParentPass() {
    DosFindRecord record;
    iNoParent = 1;
    if (!DosFindFirst("*", SEARCH_DIRS, &record) || record.name[0] != '.') return true;
    char text[SL_TEXT_LEN + 1];
    ItemText(text, "[", "..", "]");
    if (!AppendSLItem(SL_PARENT, nullptr, text)) return false;
    iNoParent = 0;
    return true;
}

bool DirectoriesPass() {
    DosFindRecord record;
    int16_t found = DosFindFirst("*.*", SEARCH_DIRS, &record);
    const bool empty = iNoParent == 1 && iHaveFiles == 0;
    if (!empty)
        while (found && record.name[0] == '.') found = DosFindNext(&record);
    iDirsDone = 1;
    bool any = false;
    for (; found; found = DosFindNext(&record)) {
        if (record.attribute != DIR_ONLY_ATTRIBUTE || record.name[0] == '.') continue;
        char name[sizeof(SLItem::name)], text[SL_TEXT_LEN + 1];
        LowerName(name, record.name, sizeof name);
        ItemText(text, "[", name, "]");
        if (!AppendSLItem(SL_DIR, name, text)) return false;
        any = true;
    }
    if (empty && !any) iDirsDone = 0;
    return true;
}

bool DrivesPass() {
    const uint8_t count = DosSelectDisk(DosCurrentDisk());
    const bool single = IsSingleFloppy() != 0;
    for (uint8_t d = 0; d < count; ++d) {
        if (d == DRIVE_B && single) continue;
        const char name[3] = {static_cast<char>('a' + d), ':', 0};
        char text[SL_TEXT_LEN + 1];
        ItemText(text, "[-", name, "-]");
        if (!AppendSLItem(SL_DRIVE, name, text)) return false;
    }
    return true;
}

}  // namespace

int16_t BuildFileList(const char* mask) {
    FreeScrollList();
    iSLHeld[iLevel] = 1;
    iHaveFiles = 0;
    iNoParent = 1;
    iDirsDone = 0;
    if (!FilesPass(mask)) return 0;
    // A drive that failed under the first search is not searched again.
    if (!TookDriveFault()) {
        if (!ParentPass() || !DirectoriesPass()) return 0;
        TookDriveFault();
    }
    return DrivesPass() ? 1 : 0;
}

// ---- The title line ------------------------------------------------------------------------------

void DrawDirTitle(int16_t x, int16_t y, int16_t width) {
    iDirTitleX = x;
    iDirTitleY = y;
    iDirTitleWidth = width;
    MouseHide();
    SetTextColors(0, 7);
    char blanks[PATH_SIZE];
    const int16_t n = width < PATH_SIZE ? width : I16(PATH_SIZE - 1);
    std::memset(blanks, ' ', static_cast<size_t>(n > 0 ? n : 0));
    blanks[n > 0 ? n : 0] = 0;
    DrawText(blanks, x, y);
    char dir[PATH_SIZE];
    GetCurrentPath(dir, sizeof dir);
    ShortenString(dir, 3, I16(width - DIR_TITLE_EXTRA));
    DrawText(DIR_TITLE_LABEL, x, y);
    DrawText(dir, I16(x + 12 * 8), y);
    MouseShow();
}

void RedrawDirTitle() { DrawDirTitle(iDirTitleX, iDirTitleY, iDirTitleWidth); }

// ---- Activation ---------------------------------------------------------------------------------

namespace {

// After a change of directory: the box's mask again, the new directory's
// title and listing, the focus on the list's first line.
void Relist() {
    iCurIS = 0;
    RedefineIS(pFileNameText);
    RedrawDirTitle();
    if (RedefineScrollList(pFileNameText)) SetFocus(FOCUS_SL, 0, 0);
}

// Ok's activation as a menu button's: pressed, a level pushed, the command run.
void PressOk() {
    PressTMButton(0);
    PushPath();
    Path[iLevel] = PATH_NONE;
    MarkEventHandled();
    UserCommand();
}

}  // namespace

int16_t ActivateSLItem() {
    const bool keyboard = iIsMouse[0] == 0;
    if (iActiveLine < 0) return 0;  // the list has no highlighted line
    if (iActiveLine > iLastItem) {
        Beep();
        return 1;
    }
    const SLItem* item = MoveToSLItem(I16(iTopItem + iActiveLine));
    if (item == nullptr) {
        Beep();
        return 1;
    }
    // The double-click test runs first, so that it also waits after a key.
    const auto chosen = [keyboard] { return IsDoubleClick() != 0 || keyboard; };
    switch (item->kind) {
        case SL_FILE: {
            char name[sizeof(SLItem::name)];
            CopyText(name, item->name, sizeof name);
            MouseHide();
            iCurIS = 0;
            RedefineIS(name);
            MouseShow();
            if (chosen()) {
                ShowWaitPointer();
                SetFocus(FOCUS_TM, 0, 0);
                PressOk();
                ShowStdPointer();
            }
            MouseHide();
            SetFocus(FOCUS_TM, 0, 0);
            MouseShow();
            return 1;
        }
        case SL_PARENT:
            if (!chosen()) return 1;
            DosChangeDir("..");
            TookDriveFault();
            break;
        case SL_DIR: {
            if (!chosen()) return 1;
            char name[sizeof(SLItem::name)];
            CopyText(name, item->name, sizeof name);
            DosChangeDir(name);
            TookDriveFault();
            break;
        }
        case SL_DRIVE: {
            if (!chosen()) return 1;
            char name[sizeof(SLItem::name)];
            CopyText(name, item->name, sizeof name);
            ShowWaitPointer();
            SetSingleDriveLetter(name);
            if (ProbeDrive(name)) return 1;  // the box has shown the standard pointer
            DosSelectDisk(static_cast<uint8_t>(DriveOfPath(name)));
            ShowStdPointer();
            break;
        }
        default:
            return 1;
    }
    Relist();
    return 1;
}

void AcceptFileName() {
    // The typed text as DOS keeps it (SplitTypedPath, as Save As and New
    // take theirs): a name longer than 8.3 opens the file of its first 8.3.
    PathParts parts;
    SplitTypedPath(ISText[0], &parts);
    char typed[PATH_SIZE * 4];
    CopyText(typed, parts.drive, sizeof typed);
    AppendText(typed, parts.dir, sizeof typed);
    AppendText(typed, parts.name, sizeof typed);
    AppendText(typed, parts.ext, sizeof typed);
    char n[PATH_SIZE * 2];
    CopyText(n, parts.name, sizeof n);
    AppendText(n, parts.ext, sizeof n);

    bool wildcard = false;
    for (const char* c = ISText[0]; *c != 0; ++c) wildcard = wildcard || IsWildcard(*c);
    if (wildcard) {
        PopPath();
        ChangeToPath(typed);
        iNameWasDir = 0;  // a pattern names no directory to remember
        iCurIS = 0;
        RedefineIS(n);
        RedrawDirTitle();
        if (RedefineScrollList(n)) SetFocus(FOCUS_IS, 0, 0);
        return;
    }
    // A text that names only a drive or directory ("a:", "sub\") is a move,
    // not a file to look for.
    if (ChangeToPath(typed) == 1 && n[0] != 0) {
        --iLevel;
        const int16_t r = CheckFileName(n);
        ++iLevel;
        if (r) {
            PopPath();
            CloseAllLevels();
            LoadIcon(n);
            return;
        }
    }
    PopPath();
    iCurIS = 0;
    RedefineIS(pFileNameText);
    RedrawDirTitle();
    if (RedefineScrollList(pFileNameText)) SetFocus(FOCUS_IS, 1, 0);
}
