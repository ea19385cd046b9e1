// Where the editor puts things on a screen, and what a test reads there: the
// script lines that reach the menus, boxes, dialogs and canvas cells, the
// texts drawn in the system font, the message and ask boxes, and the canvas
// compared with a document. Used by the scenario tests that take the editor
// through its boxes from one end to the other.
//
//   scenario::Places at(GetParam());
//   run.Run(at.File() + at.Row(1) + at.Type("face") + ...);
//   EXPECT_TRUE(scenario::ShowsText(p, at.fh, x, y, "16x8", 0, 15));
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/scenario/program_run.h"

namespace scenario {

// The text `text` (code page 866 bytes) in the system font of the screen with
// font height `fh` (the build's font file), drawn at (x, y) in colour `ink`
// on `paper`: true when every pixel of every glyph is as drawn.
bool ShowsText(const Picture& p, int fh, int x, int y, const std::string& text, int ink, int paper);

// The bytes of a sample document of the source tree's samples/.
std::string Sample(const std::string& name);

// One icon document: width in bytes, height in rows, the rows.
struct Document {
    int width = 0, height = 0;
    std::string rows;  // width * height bytes, bit 7 the leftmost pixel
    bool Pixel(int x, int y) const {
        return (static_cast<uint8_t>(rows[static_cast<size_t>(y * width + x / 8)]) >> (7 - x % 8)) & 1;
    }
    void Set(int x, int y, bool on) {
        char& b = rows[static_cast<size_t>(y * width + x / 8)];
        const int bit = 0x80 >> (x % 8);
        b = static_cast<char>(on ? (b | bit) : (b & ~bit));
    }
    std::string File() const { return std::string{static_cast<char>(width), static_cast<char>(height)} + rows; }
    static Document Blank(int width, int height) {
        return {width, height, std::string(static_cast<size_t>(width * height), '\0')};
    }
    // The header and rows of a file's bytes.
    static Document Of(const std::string& file) {
        Document d{static_cast<uint8_t>(file[0]), static_cast<uint8_t>(file[1]), {}};
        d.rows = file.substr(2, static_cast<size_t>(d.width * d.height));
        d.rows.resize(static_cast<size_t>(d.width * d.height), '\0');
        return d;
    }
};

struct Places {
    int fh, max_y;
    explicit Places(const Screen& s) : fh(s.fh), max_y(s.max_y) {}

    static std::string Click(int x, int y) { return "click " + std::to_string(x) + " " + std::to_string(y) + "\n"; }
    static std::string Move(int x, int y) { return "move " + std::to_string(x) + " " + std::to_string(y) + "\n"; }
    static std::string Type(const std::string& text) { return "type " + text + "\n"; }
    static std::string Keys(const std::string& name, int times) {
        std::string s;
        for (int i = 0; i < times; ++i) s += "key " + name + "\n";
        return s;
    }

    // The menu bar and the rows of its pull-downs.
    std::string File() const { return Click(20, 10); }
    std::string Edit() const { return Click(80, 10); }
    std::string Options() const { return Click(150, 10); }
    std::string Row(int i) const { return Click(40, fh + 12 + i * (fh + 5) + fh / 2); }
    std::string Load() const { return File() + Row(0); }
    std::string New() const { return File() + Row(1); }
    std::string SaveAs() const { return File() + Row(2); }
    std::string Exit() const { return File() + Row(4); }
    std::string Clear() const { return Edit() + Click(70, fh + 12 + fh / 2); }

    // A button's middle, its label six characters at (x, y).
    static std::string Button(int x, int y, int fh) { return Click(x + 24, y + fh / 2 + 3); }

    // The load box at (170, 5h): the field, the list's lines, the buttons.
    static constexpr int LOAD_FIELD_X = 218, LIST_X = 218;
    int LoadY() const { return 5 * fh; }
    int LoadFieldY() const { return LoadY() + 2 * fh; }
    int ListY(int line) const { return LoadY() + 5 * fh + 3 + line * fh; }
    std::string ListLine(int line) const { return Click(LIST_X + 20, ListY(line) + fh / 2); }
    std::string LoadOk() const { return Button(362, LoadY() + 9 * fh - fh / 4, fh); }

    // The save box at (170, 7h).
    static constexpr int SAVE_FIELD_X = 218;
    int SaveY() const { return 7 * fh; }
    int SaveFieldY() const { return SaveY() + 2 * fh; }
    int SaveButtonY() const { return SaveY() + 6 * fh - 3 - 3 * fh / 4; }
    std::string SaveOk() const { return Button(194, SaveButtonY(), fh); }
    std::string SaveCancel() const { return Button(170 + 37 * 8 - 24 - 48, SaveButtonY(), fh); }

    // The New dialog at (130, 7h): the field, the two sliders, the numbers,
    // the outline and the buttons.
    static constexpr int NEW_X = 130, NEW_FIELD_X = 178, SLIDER_X = 178;
    static constexpr int VALUE_X = NEW_X + 24 + 8 * 23, OUTLINE_X = NEW_X + 350 - 24 - 80;
    // The track runs from x 207 to 329; the thumb is 18 long, so it travels 104.
    static constexpr int TRACK_X = SLIDER_X + 29, TRAVEL = 104, THUMB = 18;
    int NewY() const { return 7 * fh; }
    int NewFieldY() const { return NewY() + 4 * (fh / 4) + fh - 3; }
    int WidthY() const { return NewY() + 2 * (fh / 4) + 5 * (fh + 3) / 2; }
    int HeightY() const { return NewY() + 4 * (fh + 3) + 3 * fh / 2 + 2 * (fh / 4); }
    int WidthBarY() const { return WidthY() + 3 * fh / 2; }
    int HeightBarY() const { return HeightY() + 3 * fh / 2; }
    int OutlineY() const { return NewY() + 14 * fh - fh / 4 - 4 * fh - 3 * (fh + 3); }
    int NewButtonY() const { return NewY() + 14 * fh - 3 * (fh + 3) / 2; }
    std::string NewOk() const { return Button(NEW_X + 24, NewButtonY(), fh); }
    // The sliders' arrows: one step each click.
    std::string WidthUp(int n) const { return Repeat(Click(SLIDER_X + 180 - 6, WidthBarY() + 8), n); }
    std::string HeightUp(int n) const { return Repeat(Click(SLIDER_X + 180 - 6, HeightBarY() + 8), n); }
    std::string HeightDown(int n) const { return Repeat(Click(SLIDER_X + 6, HeightBarY() + 8), n); }
    // The first x on the track that stands for `position` on a bar of `range`
    // positions; a thumb grabbed at that point of itself follows it there.
    static int ThumbX(int position, int range) { return TRACK_X + (position * TRAVEL + range - 1) / range; }
    // A point one pixel into the thumb of a bar at `position`: grabbed
    // there, the thumb stands for the same position.
    static int ThumbGrab(int position, int range) { return TRACK_X + position * TRAVEL / range + 1; }

    // The Options dialog at (100, 7h).
    static constexpr int OPT_X = 100;
    int OptY() const { return 7 * fh; }
    std::string OptionsOk() const { return Button(OPT_X + 24, OptY() + 12 * fh - (fh + 3) - (fh + 3) / 2, fh); }
    std::string GridBox() const { return Click(OPT_X + 48 + 8, OptY() + 6 * fh / 4 + 8); }
    std::string Background(int i) const { return Click(OPT_X + 48, OptY() + 15 * fh / 4 + fh + 3 + i * (fh + 3) + fh / 2); }
    std::string Pen(int i) const { return Click(OPT_X + 215 + 12 + 16, OptY() + 11 * fh / 4 + i * (fh + 3) + fh / 2); }

    // The message and ask boxes: 155..483 across, centred on the screen's
    // height, their lines from (179, y1 + 3h/4), one font height apart.
    int BoxTop(int lines) const {
        const int m = 3 * fh / 4;
        return max_y / 2 - (m + fh * lines + fh + 2 * m + 3) / 2;
    }
    // True when the box shows exactly these lines (as wrapped, blanks and all).
    bool BoxShows(const Picture& p, const std::vector<std::string>& lines) const {
        const int top = BoxTop(static_cast<int>(lines.size()));
        if (p.At(155, top) != Colour(0) || p.At(483, top + 10) != Colour(0)) return false;
        for (size_t i = 0; i < lines.size(); ++i)
            if (!ShowsText(p, fh, 155 + 24, top + 3 * fh / 4 + static_cast<int>(i) * fh, lines[i], 0, 7))
                return false;
        return true;
    }
    // An ask box's Cancel.
    std::string AskCancel(int lines) const {
        const int m = 3 * fh / 4, y2 = BoxTop(lines) + m + fh * lines + fh + 2 * m + 3;
        return Button(483 - 24 - 48, y2 - 3 * fh / 4 - fh - 3, fh);
    }

    // The canvas: cells from (50, 3h), the info panel's lines and the preview.
    static int CellWidth(int fh, int max_y, int width, int height) {
        const int across = 400 / (8 * width), down = ((max_y - 5 * fh) / height) * 4 / 3;
        return across < down ? across : down;
    }
    int CellX(const Document& d, int x) const { return 50 + x * CellWidth(fh, max_y, d.width, d.height); }
    int CellY(const Document& d, int y) const {
        return 3 * fh + y * (CellWidth(fh, max_y, d.width, d.height) * 3 / 4);
    }
    // The script line that points at the middle of a cell.
    std::string AtCell(const Document& d, int x, int y) const {
        const int cw = CellWidth(fh, max_y, d.width, d.height), ch = cw * 3 / 4;
        return std::to_string(CellX(d, x) + cw / 2) + " " + std::to_string(CellY(d, y) + ch / 2);
    }
    static constexpr int PANEL_TEXT_X = 482, PREVIEW_X = 494;
    int NameY() const { return 3 * fh + fh / 4; }
    int SizeY() const { return NameY() + fh + 3; }
    int PreviewY() const { return NameY() + 2 * (fh + 3); }

    // What differs between the canvas in `p` and document `d`: every cell's
    // middle (set dark grey, clear `back`) and every preview pixel (set
    // black, clear white). Empty when nothing does.
    std::string CanvasDiffers(const Picture& p, const Document& d, int back) const {
        const int cw = CellWidth(fh, max_y, d.width, d.height), ch = cw * 3 / 4;
        for (int y = 0; y < d.height; ++y)
            for (int x = 0; x < 8 * d.width; ++x) {
                const bool on = d.Pixel(x, y);
                const std::string at = " (" + std::to_string(x) + ", " + std::to_string(y) + ")";
                if (p.At(CellX(d, x) + cw / 2, CellY(d, y) + ch / 2) != Colour(on ? 8 : back))
                    return "cell" + at + (on ? " should be set" : " should be clear");
                if (p.At(PREVIEW_X + x, PreviewY() + y) != Colour(on ? 0 : 15))
                    return "preview pixel" + at + (on ? " should be set" : " should be clear");
            }
        return "";
    }

private:
    static std::string Repeat(const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    }
};

// A suite that takes the editor through its boxes on both screens: the
// program run of ScreenRun and where things are on that screen.
class EditorRun : public ScreenRun {
protected:
    Places at{GetParam()};
};

}  // namespace scenario
