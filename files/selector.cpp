// The file selector.
#include "files/selector.h"

#include "controls/topmenu.h"
#include "files/dos.h"
#include "files/scrolllist.h"

#include <cctype>
#include <cstring>

namespace {

bool IsDriveLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

int16_t ChangeToPath(const char* path) {
    if (!path) return 0;
    const char* directory = path;
    if (IsDriveLetter(path[0]) && path[1] == ':') {
        const uint8_t drive = static_cast<uint8_t>((path[0] | 0x20) - 'a');
        const uint8_t count = DosSelectDisk(drive);
        if (drive >= count) return 0;
        directory = path + 2;
    }
    if (*directory && !DosChangeDir(directory)) return 0;
    return 1;
}

int16_t ActivateSLItem() { return 0; }

// NOT BUILT YET: the files pass only (no parent, directories or drives).
int16_t BuildFileList(const char* mask) {
    FreeScrollList();
    iSLHeld[iLevel] = 1;
    DosFindRecord record;
    for (int16_t found = DosFindFirst(mask, SEARCH_FILES, &record); found; found = DosFindNext(&record)) {
        char name[sizeof(record.name)];
        for (size_t i = 0; i < sizeof(name); ++i)
            name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(record.name[i])));
        if (!AppendSLItem(SL_FILE, name, name)) return 0;
    }
    return 1;
}
