// Walks of the kind table that need no kind by name.
#include "core/controlkinds.h"

const ControlKind* KindOfFocus(int16_t focus) {
    if (focus == FOCUS_NONE) return nullptr;
    for (const ControlKind& k : ControlKinds())
        if (k.focus == focus) return &k;
    return nullptr;
}
