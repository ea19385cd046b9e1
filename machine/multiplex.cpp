// The multiplex interrupt's window services: the title and the document to
// keep on an unplanned end.
#include "machine/multiplex.h"

#include <cstring>

#include "machine/host.h"

namespace machine::multiplex {

namespace {

// MAX_TITLE bytes plus the terminator, so every title that is kept ends with a zero.
char g_title[MAX_TITLE + 1] = "";
Keepsake g_keep{};
// Whether g_keep is valid; KeepNothing only clears this flag and leaves the stale contents of
// g_keep behind.
bool g_keeping = false;

// strncpy writes no terminator when the text is MAX_TITLE bytes or longer, so the last byte is set
// here: a 100-byte text keeps its first 79 bytes.
void CopyCut(char* out, const char* text) {
    std::strncpy(out, text, MAX_TITLE);
    out[MAX_TITLE] = 0;
}

}  // namespace

uint16_t SetTitle(uint16_t dx, const char* title) {
    if (dx != 0 || title == nullptr) return 0;
    CopyCut(g_title, title);
    if (Host* host = CurrentHost()) host->SetTitle(g_title);
    return 1;
}

const char* CurrentTitle() { return g_title; }

void KeepDocument(const char* name, const uint8_t* bytes, uint16_t length) {
    // A null name or null bytes counts as C502h, nothing to keep.
    if (name == nullptr || bytes == nullptr) return KeepNothing();
    CopyCut(g_keep.name, name);
    g_keep.bytes = bytes;
    g_keep.length = length;
    g_keeping = true;
}

void KeepNothing() { g_keeping = false; }

const Keepsake* DocumentToKeep() { return g_keeping ? &g_keep : nullptr; }

void ResetMultiplex() {
    g_title[0] = 0;
    g_keeping = false;
}

}  // namespace machine::multiplex
