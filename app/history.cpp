// The document's history, its unsaved mark and the window's title.
//
// Sections: the slots; steps; undo and redo; the saved state and the title.
#include "app/history.h"

#include <cstring>

#include "app/canvas.h"
#include "app/commands.h"
#include "core/frames.h"
#include "files/dosfile.h"
#include "files/dospath.h"
#include "input/events.h"
#include "machine/multiplex.h"

// ---- The slots ---------------------------------------------------------------------------------

namespace {

// The whole document as its state variables hold it.
struct Snapshot {
    uint8_t bytes[FILE_BUFF_SIZE];
    char name[FILE_NAME_SIZE];
    int32_t length;
    uint8_t width, height;
    int16_t loaded;
    uint32_t state;  // the number of this state of the document
};

Snapshot g_slots[HISTORY_STEPS];
Snapshot g_swap;
int g_first = 0;     // slot of the oldest undo step
int g_undo = 0;      // undo steps, from g_first on
int g_redo = 0;      // redo steps after them; g_undo + g_redo <= HISTORY_STEPS
uint32_t g_state = 0;        // the current document's number
uint32_t g_last_state = 0;   // the highest number given so far
uint32_t g_saved_state = 0;  // the number of the state last saved or loaded
bool g_stroke_open = false;
bool g_stroke_recorded = false;
char g_title_shown[machine::multiplex::MAX_TITLE + 1] = "Pixwright";

Snapshot& Slot(int i) { return g_slots[(g_first + i) % HISTORY_STEPS]; }

int32_t StoredLength() {
    if (lFileLength < 0) return 0;
    return lFileLength < FILE_BUFF_SIZE ? lFileLength : FILE_BUFF_SIZE;
}

void Keep(Snapshot* s) {
    std::memcpy(s->bytes, FileBuff, FILE_BUFF_SIZE);
    std::memcpy(s->name, FileName, sizeof s->name);
    s->length = lFileLength;
    s->width = iIconByteWidth;
    s->height = iIconPixelHeight;
    s->loaded = iIconLoaded;
    s->state = g_state;
}

void Restore(const Snapshot& s) {
    std::memcpy(FileBuff, s.bytes, FILE_BUFF_SIZE);
    std::memcpy(FileName, s.name, sizeof FileName);
    lFileLength = s.length;
    iIconByteWidth = s.width;
    iIconPixelHeight = s.height;
    iIconLoaded = s.loaded;
    IconBits = s.loaded ? FileBuff + 2 : nullptr;
    g_state = s.state;
}

// The document and slot i change places.
void SwapWith(int i) {
    Keep(&g_swap);
    Restore(Slot(i));
    Slot(i) = g_swap;
}

void Redraw() {
    if (iIconLoaded) DrawCanvas();
    else HideCanvas();
}

}  // namespace

void ResetHistory() {
    g_first = g_undo = g_redo = 0;
    g_state = g_last_state = g_saved_state = 0;
    g_stroke_open = g_stroke_recorded = false;
    std::strcpy(g_title_shown, "Pixwright");
    machine::multiplex::KeepNothing();
}

// ---- Steps ---------------------------------------------------------------------------------------

void RecordStep() {
    if (FileBuff == nullptr) return;
    g_redo = 0;
    if (g_undo == HISTORY_STEPS) {
        g_first = (g_first + 1) % HISTORY_STEPS;
        --g_undo;
    }
    Keep(&Slot(g_undo));
    ++g_undo;
    g_state = ++g_last_state;
}

void BeginStroke() {
    if (g_stroke_open) return;
    g_stroke_open = true;
    g_stroke_recorded = false;
}

void NoteStrokeChange() {
    if (!g_stroke_open || g_stroke_recorded) return;
    g_stroke_recorded = true;
    RecordStep();
    ShowDocumentState();
}

void EndStroke() { g_stroke_open = false; }

// ---- Undo and redo --------------------------------------------------------------------------------

int16_t UndoStep() {
    EndStroke();
    if (g_undo == 0) {
        Beep();
        return 0;
    }
    --g_undo;
    ++g_redo;
    SwapWith(g_undo);
    Redraw();
    ShowDocumentState();
    return 1;
}

int16_t RedoStep() {
    EndStroke();
    if (g_redo == 0) {
        Beep();
        return 0;
    }
    SwapWith(g_undo);
    ++g_undo;
    --g_redo;
    Redraw();
    ShowDocumentState();
    return 1;
}

int16_t UndoCount() { return static_cast<int16_t>(g_undo); }
int16_t RedoCount() { return static_cast<int16_t>(g_redo); }

int16_t HistoryKey() {
    if (iIsMouse[0] != 0) return 0;
    switch (static_cast<uint16_t>(iKeyCode[0])) {
    case KEY_CTRL_Z:
    case KEY_ALT_BACKSPACE: UndoStep(); return 1;
    case KEY_CTRL_Y: RedoStep(); return 1;
    default: return 0;
    }
}

// ---- The saved state and the title ----------------------------------------------------------

void MarkSaved() {
    g_saved_state = g_state;
    ShowDocumentState();
}

int16_t HasUnsavedChanges() { return iIconLoaded && g_state != g_saved_state ? 1 : 0; }

void ShowDocumentState() {
    namespace mx = machine::multiplex;
    const bool unsaved = HasUnsavedChanges() != 0;
    char title[mx::MAX_TITLE + 1];
    if (!iIconLoaded) {
        std::strcpy(title, "Pixwright");
    } else {
        // The name as the info panel shows it: capitals, without its path.
        const char* name = FileName;
        for (const char* c = FileName; *c; ++c)
            if (*c == '\\' || *c == '/' || *c == ':') name = c + 1;
        const char* tail = unsaved ? " * - Pixwright" : " - Pixwright";
        const size_t room = sizeof title - 1 - std::strlen(tail);
        size_t n = 0;
        for (; name[n] && n < room; ++n) title[n] = UpperCaseChar(name[n]);
        title[n] = 0;
        std::strcat(title, tail);
    }
    if (std::strcmp(title, g_title_shown) != 0) {
        std::strcpy(g_title_shown, title);
        mx::SetTitle(0, title);
    }
    if (unsaved)
        mx::KeepDocument(FileName, FileBuff, static_cast<uint16_t>(StoredLength()));
    else
        mx::KeepNothing();
}
