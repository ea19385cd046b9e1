// Where the editor puts things on a screen, as numbers of the screen's font
// height and last row alone: the menu bar and its rows, the load and save
// boxes, the New and Options dialogs, the message and critical-error boxes,
// the canvas and the info panel. It is the one source of the places for
// everything that clicks the program from outside:
//   - the scenario tests build their script lines from them
//     (tests/scenario/editor_places.h, struct Places, derives from this);
//   - the soak clicks at random in its regions (weighted rectangles with hot
//     points), written below in terms of the same places and printed as
//     JSON by tools/soak_places.cpp for tools/soak/.
// So a box that moves moves for both, and tests/scenario/screen_places_test
// checks that the scenario tests' clicks land in the soak's regions.
//
// Nothing here depends on the test framework or the program, so that the
// printing program links nothing else.
#pragma once

#include <string>
#include <vector>

namespace scenario {

// The two screens a test runs on: the adapter setting, the font height and
// the last row. A suite parameterised on it is named ".../vga", ".../ega":
//
//   INSTANTIATE_TEST_SUITE_P(BothScreens, MySuite, testing::ValuesIn(scenario::SCREENS),
//                            scenario::ScreenName);
struct Screen {
    const char* adapter;
    int fh;     // font height
    int max_y;  // last row
};
inline constexpr Screen SCREENS[] = {{"vga", 16, 479}, {"ega", 14, 349}};

struct Point {
    int x, y;
};

// One place the soak clicks at random: picked with `weight` against the
// other regions' weights; then, most of the time, one of the hot points
// (with a little jitter), else any point of the rectangle x1..x2, y1..y2
// (both ends included).
struct SoakRegion {
    std::string name;
    int weight;
    int x1, y1, x2, y2;
    std::vector<Point> hot;
};

// A point the soak's macros click by name (the menu titles, the File rows),
// or a list of them (the sliders a macro drags).
struct SoakPoints {
    std::string name;
    std::vector<Point> points;
};

struct ScreenPlaces {
    int fh, max_y;
    ScreenPlaces(int fh_, int max_y_) : fh(fh_), max_y(max_y_) {}

    // The menu bar: the titles File, Edit and Options on row MENU_Y.
    static constexpr int MENU_Y = 10, FILE_X = 20, EDIT_X = 80, OPTIONS_X = 150;
    static constexpr int SCREEN_RIGHT = 639;
    int MenuBarBottom() const { return fh + 8; }
    // A pull-down's rows from y fh + 12, fh + 5 apart, in a frame from x 1
    // to 110. File's: Load, New, Save as, About, Exit.
    static constexpr int PULL_DOWN_X1 = 1, PULL_DOWN_X2 = 110, FILE_ROWS = 5, EXIT_ROW = 4;
    int RowTop(int i) const { return fh + 12 + i * (fh + 5); }
    int RowY(int i) const { return RowTop(i) + fh / 2; }  // a row's middle

    // The load box at (170, 5h), 34 characters by 14h + 1: the field, the
    // list of LIST_LINES lines fh high, the buttons Ok and Cancel.
    static constexpr int LOAD_X = 170, LOAD_X2 = LOAD_X + 34 * 8, LOAD_FIELD_X = 218;
    static constexpr int LIST_X = 218, LIST_X2 = 360, LIST_LINES = 7, LOAD_BUTTON_X = 362;
    int LoadY() const { return 5 * fh; }
    int LoadY2() const { return LoadY() + 14 * fh + 1; }
    int LoadFieldY() const { return LoadY() + 2 * fh; }
    int ListY(int line) const { return LoadY() + 5 * fh + 3 + line * fh; }
    int LoadButtonY(int i) const { return LoadY() + 9 * fh - fh / 4 + i * 2 * (fh + 3); }

    // The save box at (170, 7h), 37 characters by 7h.
    static constexpr int SAVE_X = 170, SAVE_X2 = SAVE_X + 37 * 8, SAVE_FIELD_X = 218;
    int SaveY() const { return 7 * fh; }
    int SaveY2() const { return SaveY() + 7 * fh; }
    int SaveFieldY() const { return SaveY() + 2 * fh; }
    int SaveButtonY() const { return SaveY() + 6 * fh - 3 - 3 * fh / 4; }

    // The New dialog at (130, 7h), 350 by 14h: the field, the two sliders,
    // the numbers, the outline and the buttons.
    static constexpr int NEW_X = 130, NEW_X2 = NEW_X + 350, NEW_FIELD_X = 178, SLIDER_X = 178;
    static constexpr int VALUE_X = NEW_X + 24 + 8 * 23, OUTLINE_X = NEW_X + 350 - 24 - 80;
    // The track runs from x 207 to 329; the thumb is 18 long, so it travels 104.
    static constexpr int TRACK_X = SLIDER_X + 29, TRAVEL = 104, THUMB = 18;
    // The bar runs from SLIDER_X to SLIDER_X + SLIDER_LENGTH, an arrow at each end.
    static constexpr int SLIDER_LENGTH = 180;
    int NewY() const { return 7 * fh; }
    int NewY2() const { return NewY() + 14 * fh; }
    int NewFieldY() const { return NewY() + 4 * (fh / 4) + fh - 3; }
    int WidthY() const { return NewY() + 2 * (fh / 4) + 5 * (fh + 3) / 2; }
    int HeightY() const { return NewY() + 4 * (fh + 3) + 3 * fh / 2 + 2 * (fh / 4); }
    int WidthBarY() const { return WidthY() + 3 * fh / 2; }
    int HeightBarY() const { return HeightY() + 3 * fh / 2; }
    int OutlineY() const { return NewY() + 14 * fh - fh / 4 - 4 * fh - 3 * (fh + 3); }
    int NewButtonY() const { return NewY() + 14 * fh - 3 * (fh + 3) / 2; }
    // The first x on the track that stands for `position` on a bar of `range`
    // positions; a thumb grabbed at that point of itself follows it there.
    static int ThumbX(int position, int range) { return TRACK_X + (position * TRAVEL + range - 1) / range; }
    // A point one pixel into the thumb of a bar at `position`: grabbed
    // there, the thumb stands for the same position.
    static int ThumbGrab(int position, int range) { return TRACK_X + position * TRAVEL / range + 1; }

    // The Options dialog at (100, 7h), 430 by 12h: the grid's box, the
    // background's three rows, the pen's four, the buttons' row.
    static constexpr int OPT_X = 100, OPT_X2 = OPT_X + 430, BACKGROUND_X = OPT_X + 48, PEN_X = OPT_X + 215;
    int OptY() const { return 7 * fh; }
    int OptY2() const { return OptY() + 12 * fh; }
    int GridBoxY() const { return OptY() + 6 * fh / 4; }
    int BackgroundY(int i) const { return OptY() + 15 * fh / 4 + fh + 3 + i * (fh + 3); }
    int PenY(int i) const { return OptY() + 11 * fh / 4 + i * (fh + 3); }
    int OptButtonY() const { return OptY() + 12 * fh - (fh + 3) - (fh + 3) / 2; }

    // The message and ask boxes: BOX_X1..BOX_X2 across, centred on the
    // screen's height, their lines from (179, y1 + 3h/4), one font height apart.
    static constexpr int BOX_X1 = 155, BOX_X2 = 483;
    // A box's height: its lines and its buttons' row, a font height each,
    // three margins of 3h/4 and 3 pixels.
    int BoxHeight(int lines) const { return 3 * (3 * fh / 4) + fh * lines + fh + 3; }
    int BoxTop(int lines) const { return max_y / 2 - BoxHeight(lines) / 2; }
    int BoxBottom(int lines) const { return BoxTop(lines) + BoxHeight(lines); }

    // The critical-error box: 32 characters by 8 lines from (13h, the
    // middle row - 4h), its buttons Retry and Cancel in its bottom row.
    int CritX() const { return 13 * fh; }
    int CritX2() const { return CritX() + 32 * 8; }
    int CritY() const { return max_y / 2 - 4 * fh; }
    int CritY2() const { return CritY() + 8 * fh; }
    int CritButtonY() const { return CritY2() - (fh + 3) - (fh + 3) / 2; }

    // The canvas: cells from (50, 3h), at most 400 across and max_y - 5h down.
    static constexpr int CANVAS_X = 50, CANVAS_WIDTH = 400;
    int CanvasY() const { return 3 * fh; }
    static int CellWidth(int fh, int max_y, int width, int height) {
        const int across = CANVAS_WIDTH / (8 * width), down = ((max_y - 5 * fh) / height) * 4 / 3;
        return across < down ? across : down;
    }
    // The info panel beside it: the name, the size and the preview.
    static constexpr int PANEL_X = 470, PANEL_X2 = 620, PANEL_TEXT_X = 482, PREVIEW_X = 494;
    int NameY() const { return 3 * fh + fh / 4; }
    int SizeY() const { return NameY() + fh + 3; }
    int PreviewY() const { return NameY() + 2 * (fh + 3); }

    // The soak's regions, in the order (and so with the weights) its random
    // picks depend on.
    std::vector<SoakRegion> SoakRegions() const;
    // The points the soak's macros click by name.
    std::vector<SoakPoints> SoakNamedPoints() const;
};

// The regions and points of every screen as JSON:
//   {"vga": {"fh": 16, "max_y": 479, "regions": [{"name": ..., "weight": ...,
//    "rect": [x1, y1, x2, y2], "hot": [[x, y], ...]}, ...], "points": {...}}, "ega": ...}
std::string SoakPlacesJson();

}  // namespace scenario
