// TEMPORARY STAND-IN, deleted when the file selector lands: the three checks
// the editor's document commands need, without the selector's messages.
#include "files/selector.h"

#include <cstring>

#include "files/dos.h"

// Runs ChangeToPath between saving and restoring the current drive and directory, so only its 1 or
// 0 remains.
int16_t ValidatePath(const char* path) {
    const uint8_t drive = DosCurrentDisk();
    // A leading backslash makes the saved directory absolute. The drive is restored first, as
    // DosChangeDir acts on the current drive.
    char directory[DOS_DIR_BYTES + 1] = "\\";
    DosGetCurDir(directory + 1);
    const int16_t result = ChangeToPath(path);
    DosSelectDisk(drive);
    DosChangeDir(directory);
    return result ? 1 : 0;
}

int16_t FileExists(const char* path) {
    DosFindRecord record;
    return DosFindFirst(path, SEARCH_FILES, &record) ? 1 : 0;
}

int16_t IsReservedName(const char* path) {
    static const char* const RESERVED[] = {"con", "nul", "aux", "prn", "clock$", "com1", "com2",
                                           "com3", "com4", "lpt1", "lpt2", "lpt3"};
    // The name starts after the last '\\', '/' or ':' and ends before its first dot, and it is
    // compared case-sensitively: "C:\\TMP\\nul.ico" matches "nul", while "NUL" matches nothing.
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':') name = p + 1;
    const size_t length = std::strcspn(name, ".");
    for (const char* reserved : RESERVED)
        if (std::strlen(reserved) == length && std::strncmp(name, reserved, length) == 0) return 1;
    return 0;
}
