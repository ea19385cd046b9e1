// The icon document.
//
// NOT BUILT YET: the load box and the save box already reach these entry
// points; until the document's own operations land each one says so in a
// message box and changes nothing.
#include "app/document.h"

#include "controls/msgbox.h"

namespace {

int16_t NotBuiltYet(const char* what) {
    MessageBoxPrintf("%s: not built yet", what);
    return 0;
}

}  // namespace

int16_t LoadIcon(const char*) { return NotBuiltYet("Load"); }
int16_t SaveIcon() { return NotBuiltYet("Save As"); }
int16_t CreateNewIcon(uint8_t, uint8_t) { return NotBuiltYet("New"); }
void ClearIcon() { NotBuiltYet("Clear"); }
