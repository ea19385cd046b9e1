// Turns the toolkit's drawn icons and pointer shapes (text, one character a
// pixel) into their binary files.
//
//   pw_resgen INPUT.txt OUTPUT
//
// An "icon W H" file becomes the two header bytes ((W + 7) / 8, H) and the
// rows, bit 7 leftmost. A "cursor" file (16 x 16) becomes the hot spot (two
// signed bytes) and the screen and cursor masks, 16 little-endian words each,
// bit 15 leftmost. See resources/README.txt for the characters.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

int Fail(const std::string& path, const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), why.c_str());
    return 1;
}

// A pointer pixel: its screen-mask and cursor-mask bits, and whether it is
// the hot spot.
struct PointerPixel {
    char c;
    int screen, cursor;
    bool hot;
};
constexpr PointerPixel POINTER_PIXELS[] = {
    {'.', 1, 0, false}, {'#', 0, 0, false}, {'o', 0, 1, false}, {'~', 1, 1, false},
    {':', 1, 0, true},  {'X', 0, 0, true},  {'O', 0, 1, true},  {'=', 1, 1, true},
};
constexpr int CURSOR_SIZE = 16;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pw_resgen INPUT.txt OUTPUT\n");
        return 2;
    }
    const std::string in_path = argv[1];
    std::ifstream in(in_path);
    if (!in) return Fail(in_path, "cannot be read");
    std::string header;
    std::getline(in, header);
    std::vector<std::string> rows;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) rows.push_back(line);
    }
    std::istringstream hs(header);
    std::string kind;
    hs >> kind;
    std::vector<uint8_t> out;
    if (kind == "icon") {
        int w = 0, h = 0;
        hs >> w >> h;
        if (w <= 0 || h <= 0 || w > 255 * 8 || h > 255) return Fail(in_path, "bad size");
        if (static_cast<int>(rows.size()) != h) return Fail(in_path, "wrong number of rows");
        const int bpr = (w + 7) / 8;
        out.push_back(static_cast<uint8_t>(bpr));
        out.push_back(static_cast<uint8_t>(h));
        for (const std::string& row : rows) {
            if (static_cast<int>(row.size()) != w) return Fail(in_path, "wrong row width: " + row);
            std::vector<uint8_t> bytes(bpr, 0);
            for (int x = 0; x < w; ++x) {
                if (row[x] == '#') bytes[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
                else if (row[x] != '.') return Fail(in_path, "unknown pixel in: " + row);
            }
            out.insert(out.end(), bytes.begin(), bytes.end());
        }
    } else if (kind == "cursor") {
        if (static_cast<int>(rows.size()) != CURSOR_SIZE) return Fail(in_path, "a shape has 16 rows");
        uint16_t screen[CURSOR_SIZE] = {}, cursor[CURSOR_SIZE] = {};
        int hot_x = 0, hot_y = 0, hots = 0;
        for (int y = 0; y < CURSOR_SIZE; ++y) {
            const std::string& row = rows[y];
            if (static_cast<int>(row.size()) != CURSOR_SIZE) return Fail(in_path, "wrong row width: " + row);
            for (int x = 0; x < CURSOR_SIZE; ++x) {
                const PointerPixel* px = nullptr;
                for (const PointerPixel& p : POINTER_PIXELS)
                    if (p.c == row[x]) px = &p;
                if (px == nullptr) return Fail(in_path, "unknown pixel in: " + row);
                const uint16_t bit = static_cast<uint16_t>(0x8000 >> x);
                if (px->screen) screen[y] |= bit;
                if (px->cursor) cursor[y] |= bit;
                if (px->hot) {
                    hot_x = x;
                    hot_y = y;
                    ++hots;
                }
            }
        }
        if (hots != 1) return Fail(in_path, "a shape marks exactly one hot spot");
        out.push_back(static_cast<uint8_t>(hot_x));
        out.push_back(static_cast<uint8_t>(hot_y));
        for (const uint16_t* mask : {screen, cursor})
            for (int i = 0; i < CURSOR_SIZE; ++i) {
                out.push_back(static_cast<uint8_t>(mask[i] & 0xFF));
                out.push_back(static_cast<uint8_t>(mask[i] >> 8));
            }
    } else {
        return Fail(in_path, "the first line must be \"icon W H\" or \"cursor\"");
    }
    std::ofstream o(argv[2], std::ios::binary);
    o.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!o) return Fail(argv[2], "cannot be written");
    return 0;
}
