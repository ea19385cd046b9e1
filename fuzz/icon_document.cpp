// Fuzz target: the icon document loader, LoadIcon (app/document.h), which
// reads an ".ico" file into the document buffer and draws its canvas
// (DrawCanvas, app/canvas.h), on both screens. The input's first byte picks
// the screen (even: VGA, odd: EGA), the rest is the file. The program is
// started once per screen change (start-up, the input hooks, the
// application's desktop and menu bar); each input is then loaded as the Load
// box's Ok would load it. Boxes that a
// load shows are answered with Enter by the host, so a refused file costs one
// message box and nothing else.
#include <cstdint>

#include "app/document.h"
#include "app/entry.h"
#include "core/startup.h"
#include "fuzz/support.h"
#include "input/hooks.h"

namespace {

machine::AdapterKind g_screen = machine::AdapterKind::None;

// The drive folder, with the program started on `screen`.
const std::string& Start(machine::AdapterKind screen) {
    static const std::string dir = fuzz::MakeTree("documents", {});
    if (screen != g_screen) {
        g_screen = screen;
        machine::Settings settings;
        settings.adapter = screen;
        settings.drives[2] = dir;
        settings.resource_dir = fuzz::BuildDataDirectory();
        fuzz::ResetMachine(settings);
        fuzz::InstallAnsweringHost();
        Initialize(EGA_FONT_FILE, EGA_FONT_HEIGHT, VGA_FONT_FILE, VGA_FONT_HEIGHT, &StdCursor);
        InstallInput();
        UserStart();
    }
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto screen = data[0] % 2 == 0 ? machine::AdapterKind::Vga : machine::AdapterKind::Ega;
    fuzz::WriteHostFile(Start(screen) + "/fuzz.ico", data + 1, size - 1);
    fuzz::Armed armed;
    LoadIcon("fuzz.ico");
    return 0;
}
