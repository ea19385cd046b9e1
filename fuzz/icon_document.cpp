// Fuzz target: the icon document loader, LoadIcon (app/document.h), which
// reads an ".ico" file into the document buffer and draws its canvas
// (DrawCanvas, app/canvas.h). The input is the file. The program is started
// once (start-up, the input hooks, the application's desktop and menu bar);
// each input is then loaded as the Load box's Ok would load it. Boxes that a
// load shows are answered with Enter by the host, so a refused file costs one
// message box and nothing else.
#include <cstdint>

#include "app/document.h"
#include "app/entry.h"
#include "core/startup.h"
#include "fuzz/support.h"
#include "input/hooks.h"

namespace {

const std::string& Drive() {
    static const std::string dir = [] {
        const std::string d = fuzz::MakeTree("documents", {});
        machine::Settings settings;
        settings.drives[2] = d;
        settings.resource_dir = fuzz::BuildDataDirectory();
        fuzz::ResetMachine(settings);
        fuzz::InstallAnsweringHost();
        Initialize(EGA_FONT_FILE, EGA_FONT_HEIGHT, VGA_FONT_FILE, VGA_FONT_HEIGHT, &StdCursor);
        InstallInput();
        UserStart();
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteHostFile(Drive() + "/fuzz.ico", data, size);
    fuzz::Armed armed;
    LoadIcon("fuzz.ico");
    return 0;
}
