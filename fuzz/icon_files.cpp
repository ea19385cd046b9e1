// Fuzz target: the toolkit's icon files (".icn"). The first byte picks one of
// the eight files, the rest is that file; the others are the build's own.
// Start-up's loaders read all eight into their slots (the 2-byte header
// skipped, a long file cut, a short one filling the slot's start), and each
// slot is drawn at its size, also across the screen's right and bottom edges.
#include <cstdint>
#include <fstream>
#include <sstream>

#include "controls/boolchoice.h"
#include "core/resources.h"
#include "fuzz/support.h"
#include "gfx/display.h"
#include "gfx/image.h"
#include "gfx/text.h"

namespace {

constexpr const char* ICON_NAMES[] = {"arrleft.icn", "arrright.icn", "arrup.icn", "arrdown.icn",
                                      "bool.icn",    "abool.icn",    "choice.icn", "achoice.icn"};

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The start folder holds the build's eight files, so every lookup stays in it.
const std::string& Drive() {
    static const std::string dir = [] {
        std::vector<fuzz::TreeEntry> entries;
        for (const char* name : ICON_NAMES)
            entries.push_back({name, Slurp(fuzz::BuildDataDirectory() + "/" + name)});
        return fuzz::MakeTree("icons", entries);
    }();
    return dir;
}

struct Slot {
    const uint8_t* image;
    int16_t w, h;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int pick = data[0] % 8;
    machine::Settings settings;
    settings.drives[2] = Drive();
    settings.memory_kib = 16;
    fuzz::ResetMachine(settings);
    const std::string path = Drive() + "/" + ICON_NAMES[pick];
    const std::string original = Slurp(path);
    fuzz::WriteHostFile(path, data + 1, size - 1);

    {
        fuzz::Armed armed;
        if (!LoadArrowIcons() || !LoadControlIcons()) __builtin_trap();  // every file is there
    }
    fuzz::WriteHostFile(path, reinterpret_cast<const uint8_t*>(original.data()), original.size());

    SetGraphicsMode(VGA_GRAPHICS_MODE);
    SetTextColors(0, 7);
    const Slot slots[] = {
        {ArrLeftIcon, ARROW_H_WIDTH, ARROW_H_HEIGHT},     {ArrRightIcon, ARROW_H_WIDTH, ARROW_H_HEIGHT},
        {ArrUpIcon, ARROW_V_WIDTH, ARROW_V_HEIGHT},       {ArrDownIcon, ARROW_V_WIDTH, ARROW_V_HEIGHT},
        {BoolIcon, OPTION_ICON_WIDTH, OPTION_ICON_HEIGHT}, {ABoolIcon, OPTION_ICON_WIDTH, OPTION_ICON_HEIGHT},
        {ChoiceIcon, OPTION_ICON_WIDTH, OPTION_ICON_HEIGHT}, {AChoiceIcon, OPTION_ICON_WIDTH, OPTION_ICON_HEIGHT},
    };
    const Slot& s = slots[pick];
    for (int16_t x = 0; x < 8; ++x) DrawMonoImage(s.image, static_cast<int16_t>(100 + x), 100, s.w, s.h);
    DrawMonoImage(s.image, 630, 470, s.w, s.h);
    return 0;
}
