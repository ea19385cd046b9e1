// Fuzz target: the pointer-shape files (".crs"). The first byte picks one of
// the four files, the rest is that file; the others are the build's own.
// The loader reads all four; each shape is then handed to the mouse driver
// and the pointer taken to the screen's corners. A file of a whole shape must
// reach the driver exactly: hot spot and both masks, little-endian.
#include <cstdint>
#include <fstream>
#include <sstream>

#include "core/resources.h"
#include "fuzz/support.h"
#include "machine/machine.h"
#include "machine/mouse.h"

namespace {

constexpr const char* SHAPE_NAMES[] = {"stdarr.crs", "wait.crs", "select.crs", "is.crs"};
CursorShape* const SLOTS[] = {&StdCursor, &WaitCursor, &SelectCursor, &ISCursor};

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

const std::string& Drive() {
    static const std::string dir = [] {
        std::vector<fuzz::TreeEntry> entries;
        for (const char* name : SHAPE_NAMES)
            entries.push_back({name, Slurp(fuzz::BuildDataDirectory() + "/" + name)});
        return fuzz::MakeTree("shapes", entries);
    }();
    return dir;
}

uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int pick = data[0] % 4;
    machine::Settings settings;
    settings.drives[2] = Drive();
    settings.memory_kib = 16;
    fuzz::ResetMachine(settings);
    const std::string path = Drive() + "/" + SHAPE_NAMES[pick];
    const std::string original = Slurp(path);
    fuzz::WriteHostFile(path, data + 1, size - 1);
    {
        fuzz::Armed armed;
        if (!LoadCursors()) __builtin_trap();  // every file is there
    }
    fuzz::WriteHostFile(path, reinterpret_cast<const uint8_t*>(original.data()), original.size());

    machine::mouse::Reset();
    machine::mouse::SetHorizontalRange(0, 639);
    machine::mouse::SetVerticalRange(0, 479);
    for (CursorShape* shape : SLOTS) {
        SetPointerShape(shape);
        for (int16_t corner = 0; corner < 4; ++corner)
            machine::RaiseMouse(1, 0, corner & 1 ? 639 : 0, corner & 2 ? 479 : 0);
    }
    SetPointerShape(SLOTS[pick]);
    const machine::mouse::PointerState& p = machine::mouse::State();
    const uint8_t* file = data + 1;
    if (size - 1 >= CURSOR_SHAPE_BYTES) {
        if (p.hot_x != static_cast<int8_t>(file[0]) || p.hot_y != static_cast<int8_t>(file[1])) __builtin_trap();
        for (int i = 0; i < CURSOR_MASK_WORDS; ++i)
            if (p.screen_mask[i] != Word(file + 2 + 2 * i) ||
                p.cursor_mask[i] != Word(file + 2 + 2 * CURSOR_MASK_WORDS + 2 * i))
                __builtin_trap();
    }
    return 0;
}
