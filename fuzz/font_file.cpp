// Fuzz target: the system font file. The first byte picks the screen (bit 0:
// the EGA's "ega!font.fnt" of 14-line glyphs, else the VGA's "vga!font.fnt"
// of 16), the rest is the file in the start folder. Start-up reads it (a file
// of exactly one glyph table is taken, anything else falls back to the ROM),
// then every glyph is drawn at every bit alignment and at the screen's last
// rows, where a tall glyph runs off the page.
#include <cstdint>
#include <cstring>

#include "core/startup.h"
#include "fuzz/support.h"
#include "gfx/display.h"
#include "gfx/text.h"

namespace {

const std::string& Drive() {
    static const std::string dir = fuzz::MakeTree("font", {});
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool ega = data[0] & 1;
    machine::Settings settings;
    settings.adapter = ega ? machine::AdapterKind::Ega : machine::AdapterKind::Vga;
    settings.drives[2] = Drive();
    settings.resource_dir = fuzz::BuildDataDirectory();
    settings.memory_kib = 64;
    fuzz::ResetMachine(settings);
    fuzz::WriteHostFile(Drive() + "/" + (ega ? EGA_FONT_FILE : VGA_FONT_FILE), data + 1, size - 1);

    fuzz::Armed armed;
    Initialize(EGA_FONT_FILE, EGA_FONT_HEIGHT, VGA_FONT_FILE, VGA_FONT_HEIGHT, &StdCursor);
    char glyphs[256];
    for (int i = 0; i < 255; ++i) glyphs[i] = static_cast<char>(i + 1);
    glyphs[255] = 0;
    SetTextColors(0, 15);
    for (int16_t s = 0; s < 8; ++s) DrawText(glyphs + 176, s, static_cast<int16_t>(s * iSystemFontHeight));
    DrawText(glyphs, 3, static_cast<int16_t>(iMaxY - iSystemFontHeight + 1));
    DrawText(glyphs + 200, 600, iMaxY);
    return 0;
}
