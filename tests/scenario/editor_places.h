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
#include "tests/scenario/screen_places.h"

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

// The script lines that reach the places of ScreenPlaces, and what a test
// reads there.
struct Places : ScreenPlaces {
    explicit Places(const Screen& s) : ScreenPlaces(s.fh, s.max_y) {}

    static std::string Click(int x, int y) { return "click " + std::to_string(x) + " " + std::to_string(y) + "\n"; }
    static std::string Move(int x, int y) { return "move " + std::to_string(x) + " " + std::to_string(y) + "\n"; }
    static std::string Type(const std::string& text) { return "type " + text + "\n"; }
    static std::string Keys(const std::string& name, int times) {
        std::string s;
        for (int i = 0; i < times; ++i) s += "key " + name + "\n";
        return s;
    }

    // The menu bar and the rows of its pull-downs.
    std::string File() const { return Click(FILE_X, MENU_Y); }
    std::string Edit() const { return Click(EDIT_X, MENU_Y); }
    std::string Options() const { return Click(OPTIONS_X, MENU_Y); }
    std::string Row(int i) const { return Click(40, RowY(i)); }
    std::string Load() const { return File() + Row(0); }
    std::string New() const { return File() + Row(1); }
    std::string SaveAs() const { return File() + Row(2); }
    std::string Exit() const { return File() + Row(EXIT_ROW); }
    std::string Clear() const { return Edit() + Click(70, RowY(0)); }

    // A button's middle, its label six characters at (x, y).
    static std::string Button(int x, int y, int fh) { return Click(x + 24, y + fh / 2 + 3); }

    // The load box: a line of the list, Ok.
    std::string ListLine(int line) const { return Click(LIST_X + 20, ListY(line) + fh / 2); }
    std::string LoadOk() const { return Button(LOAD_BUTTON_X, LoadButtonY(0), fh); }

    // The save box's buttons.
    std::string SaveOk() const { return Button(194, SaveButtonY(), fh); }
    std::string SaveCancel() const { return Button(SAVE_X2 - 24 - 48, SaveButtonY(), fh); }

    // The New dialog's Ok; the sliders' arrows, one step each click.
    std::string NewOk() const { return Button(NEW_X + 24, NewButtonY(), fh); }
    std::string WidthUp(int n) const { return Repeat(Click(SLIDER_X + SLIDER_LENGTH - 6, WidthBarY() + 8), n); }
    std::string HeightUp(int n) const { return Repeat(Click(SLIDER_X + SLIDER_LENGTH - 6, HeightBarY() + 8), n); }
    std::string HeightDown(int n) const { return Repeat(Click(SLIDER_X + 6, HeightBarY() + 8), n); }

    // The Options dialog.
    std::string OptionsOk() const { return Button(OPT_X + 24, OptButtonY(), fh); }
    std::string GridBox() const { return Click(OPT_X + 48 + 8, GridBoxY() + 8); }
    std::string Background(int i) const { return Click(BACKGROUND_X, BackgroundY(i) + fh / 2); }
    std::string Pen(int i) const { return Click(PEN_X + 12 + 16, PenY(i) + fh / 2); }

    // True when the message box shows exactly these lines (as wrapped,
    // blanks and all).
    bool BoxShows(const Picture& p, const std::vector<std::string>& lines) const {
        const int top = BoxTop(static_cast<int>(lines.size()));
        if (p.At(BOX_X1, top) != Colour(0) || p.At(BOX_X2, top + 10) != Colour(0)) return false;
        for (size_t i = 0; i < lines.size(); ++i)
            if (!ShowsText(p, fh, BOX_X1 + 24, top + 3 * fh / 4 + static_cast<int>(i) * fh, lines[i], 0, 7))
                return false;
        return true;
    }
    // An ask box's Cancel.
    std::string AskCancel(int lines) const {
        return Button(BOX_X2 - 24 - 48, BoxBottom(lines) - 3 * fh / 4 - fh - 3, fh);
    }

    // The canvas's cells.
    int CellX(const Document& d, int x) const { return CANVAS_X + x * CellWidth(fh, max_y, d.width, d.height); }
    int CellY(const Document& d, int y) const {
        return CanvasY() + y * (CellWidth(fh, max_y, d.width, d.height) * 3 / 4);
    }
    // The script line that points at the middle of a cell.
    std::string AtCell(const Document& d, int x, int y) const {
        const int cw = CellWidth(fh, max_y, d.width, d.height), ch = cw * 3 / 4;
        return std::to_string(CellX(d, x) + cw / 2) + " " + std::to_string(CellY(d, y) + ch / 2);
    }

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
