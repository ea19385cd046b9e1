// The file selector.
#include "files/selector.h"

#include "files/dos.h"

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
