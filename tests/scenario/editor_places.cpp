// Text in the system font, read back from a screenshot; the samples.
#include "tests/scenario/editor_places.h"

#include <fstream>
#include <iterator>
#include <map>

namespace scenario {

namespace {

// The font file the program loads on the screen of this font height: 256
// glyphs of fh rows, one byte a row, bit 7 the leftmost pixel.
const std::string& Font(int fh) {
    static std::map<int, std::string> fonts;
    auto it = fonts.find(fh);
    if (it == fonts.end()) {
        std::ifstream in(std::string(PW_DATA_DIR) + (fh == 14 ? "/ega!font.fnt" : "/vga!font.fnt"), std::ios::binary);
        it = fonts.emplace(fh, std::string((std::istreambuf_iterator<char>(in)), {})).first;
    }
    return it->second;
}

}  // namespace

std::string Sample(const std::string& name) {
    std::ifstream in(std::string(PW_SOURCE_DIR) + "/samples/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

bool ShowsText(const Picture& p, int fh, int x, int y, const std::string& text, int ink, int paper) {
    const std::string& font = Font(fh);
    if (font.size() != static_cast<size_t>(256 * fh)) return false;
    if (x < 0 || y < 0 || x + 8 * static_cast<int>(text.size()) > p.width || y + fh > p.height) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const size_t glyph = static_cast<uint8_t>(text[i]) * static_cast<size_t>(fh);
        for (int row = 0; row < fh; ++row) {
            const auto bits = static_cast<uint8_t>(font[glyph + static_cast<size_t>(row)]);
            for (int col = 0; col < 8; ++col) {
                const int want = (bits >> (7 - col)) & 1 ? ink : paper;
                if (p.At(x + 8 * static_cast<int>(i) + col, y + row) != Colour(want)) return false;
            }
        }
    }
    return true;
}

}  // namespace scenario
