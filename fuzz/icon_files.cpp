// Fuzz target: the toolkit's icon files (".icn"). The first byte picks one of
// the eight files, the rest is that file. It is read into its slot as the
// start-up loaders read every icon (ReadResourceFile: the 2-byte header
// skipped, a long file cut to the slot, a short one filling the slot's
// start), and the slot is drawn at its size at every bit alignment and
// across the screen's right and bottom edges.
#include <cstdint>
#include <cstdio>

#include "controls/boolchoice.h"
#include "core/resources.h"
#include "fuzz/support.h"
#include "gfx/display.h"
#include "gfx/image.h"
#include "gfx/text.h"

namespace {

constexpr const char* ICON_NAMES[] = {"arrleft.icn", "arrright.icn", "arrup.icn", "arrdown.icn",
                                      "bool.icn",    "abool.icn",    "choice.icn", "achoice.icn"};

// The start folder holds the fuzzed file alone.
const std::string& Drive() {
    static const std::string dir = fuzz::MakeTree("icons", {});
    return dir;
}

struct Slot {
    uint8_t* image;
    int16_t w, h;
    uint16_t bytes;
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
    fuzz::WriteHostFile(path, data + 1, size - 1);
    const Slot slots[] = {
        {ArrLeftIcon, ARROW_H_WIDTH, ARROW_H_HEIGHT, ARROW_H_BYTES},
        {ArrRightIcon, ARROW_H_WIDTH, ARROW_H_HEIGHT, ARROW_H_BYTES},
        {ArrUpIcon, ARROW_V_WIDTH, ARROW_V_HEIGHT, ARROW_V_BYTES},
        {ArrDownIcon, ARROW_V_WIDTH, ARROW_V_HEIGHT, ARROW_V_BYTES},
        {BoolIcon, OPTION_ICON_WIDTH, OPTION_ICON_HEIGHT, OPTION_ICON_BYTES},
        {ABoolIcon, OPTION_ICON_WIDTH, OPTION_ICON_HEIGHT, OPTION_ICON_BYTES},
        {ChoiceIcon, OPTION_ICON_WIDTH, OPTION_ICON_HEIGHT, OPTION_ICON_BYTES},
        {AChoiceIcon, OPTION_ICON_WIDTH, OPTION_ICON_HEIGHT, OPTION_ICON_BYTES},
    };
    const Slot& s = slots[pick];
    {
        fuzz::Armed armed;
        if (!ReadResourceFile(ICON_NAMES[pick], s.image, ICON_FILE_START, s.bytes)) __builtin_trap();
    }
    std::remove(path.c_str());

    SetGraphicsMode(VGA_GRAPHICS_MODE);
    SetTextColors(0, 7);
    for (int16_t x = 0; x < 8; ++x) DrawMonoImage(s.image, static_cast<int16_t>(100 + x), 100, s.w, s.h);
    DrawMonoImage(s.image, 630, 470, s.w, s.h);
    return 0;
}
