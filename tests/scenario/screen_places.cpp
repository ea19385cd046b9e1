// The soak's regions and named points, written in the screen's places.
#include "tests/scenario/screen_places.h"

#include <iterator>

namespace scenario {

namespace {

// The sliders' row of points the soak drags from: the left arrow, along the
// track, the right arrow, on both bars of the New dialog.
constexpr int SLIDER_DX[] = {2, 12, 52, 90, 142, 172, 178};

std::vector<Point> Sliders(const ScreenPlaces& at) {
    std::vector<Point> out;
    for (const int bar : {at.WidthBarY(), at.HeightBarY()})
        for (const int dx : SLIDER_DX) out.push_back({ScreenPlaces::SLIDER_X + dx, bar + 6});
    return out;
}

std::vector<Point> ListLines(const ScreenPlaces& at) {
    std::vector<Point> out;
    for (int k = 0; k < ScreenPlaces::LIST_LINES; ++k) out.push_back({ScreenPlaces::LIST_X + 42, at.ListY(k) + at.fh / 2});
    return out;
}

std::vector<Point> Join(std::vector<Point> a, const std::vector<Point>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void AppendPoints(std::string& s, const std::vector<Point>& points) {
    s += "[";
    for (size_t i = 0; i < points.size(); ++i)
        s += (i ? ", [" : "[") + std::to_string(points[i].x) + ", " + std::to_string(points[i].y) + "]";
    s += "]";
}

}  // namespace

std::vector<SoakRegion> ScreenPlaces::SoakRegions() const {
    const int h = fh, mid = max_y / 2;
    // The File pull-down's entries but Exit: a run ends through Exit only
    // when it chose to (its ending, or the question answered Cancel).
    std::vector<Point> entries;
    for (int i = 0; i < EXIT_ROW; ++i) entries.push_back({50, RowY(i)});
    entries.push_back({80, RowY(0)});  // Edit's Clear
    const std::vector<Point> lines = ListLines(*this);
    std::vector<Point> options = {{OPT_X + 60, GridBoxY() + 6}};
    for (int i = 0; i < 3; ++i) options.push_back({BACKGROUND_X + 2, BackgroundY(i) + 6});
    for (int i = 0; i < 4; ++i) options.push_back({PEN_X + 45, PenY(i) + 6});
    options.push_back({OPT_X + 40, OptY2() - h});
    options.push_back({OPT_X + 380, OptY2() - h});
    return {
        {"menu bar", 14, 0, 0, SCREEN_RIGHT, MenuBarBottom(), {{FILE_X, MENU_Y}, {EDIT_X, MENU_Y}, {OPTIONS_X, MENU_Y}}},
        // Up to the row above Exit.
        {"pull-down", 12, PULL_DOWN_X1, RowTop(0) - 2, PULL_DOWN_X2, RowTop(EXIT_ROW) - 1, entries},
        {"load box", 10, LOAD_X, LoadY(), LOAD_X2, LoadY2(),
         Join({{260, LoadFieldY() + h / 2}, {380, LoadButtonY(0) + h / 2}, {380, LoadButtonY(1) + h / 4}}, lines)},
        {"list", 8, LIST_X, ListY(0), LIST_X2, ListY(LIST_LINES) - 1, lines},
        {"save box", 7, SAVE_X, SaveY(), SAVE_X2, SaveY2(),
         {{260, SaveFieldY() + h / 2}, {210, SaveButtonY() + 8}, {420, SaveButtonY() + 8}}},
        {"new dialog", 8, NEW_X, NewY(), NEW_X2, NewY2(),
         Join(Sliders(*this), {{170, NewButtonY() + 8}, {430, NewButtonY() + 8}})},
        {"options", 7, OPT_X, OptY(), OPT_X2, OptY2(), options},
        // Around a box of up to about five lines, whatever its height.
        {"message box", 7, BOX_X1 - 5, mid - 4 * h, BOX_X2 + 7, mid + 4 * h,
         {{250, mid + 2 * h}, {380, mid + 2 * h}, {320, mid}}},
        {"critical box", 4, CritX(), CritY(), CritX2(), CritY2(),
         {{CritX() + 40, CritButtonY() + 6}, {CritX() + 210, CritButtonY() + 6}}},
        // A margin round the largest canvas (a few rows more below it).
        {"canvas", 12, CANVAS_X - 3, CanvasY() - 3, CANVAS_X + CANVAS_WIDTH + 3, max_y - 5 * h + 53, {}},
        {"info panel", 3, PANEL_X, CanvasY(), PANEL_X2, 11 * h, {}},
        {"anywhere", 6, 0, 0, SCREEN_RIGHT, max_y, {{0, 0}, {SCREEN_RIGHT, max_y}, {SCREEN_RIGHT, 0}, {0, max_y}}},
        {"off the screen", 1, -40, -40, SCREEN_RIGHT + 61, max_y + 40,
         {{-1, -1}, {SCREEN_RIGHT + 1, max_y + 1}, {-32768, 32767}}},
    };
}

std::vector<SoakPoints> ScreenPlaces::SoakNamedPoints() const {
    std::vector<Point> rows;
    for (int i = 0; i < FILE_ROWS; ++i) rows.push_back({50, RowY(i)});
    return {
        {"file", {{FILE_X, MENU_Y}}},
        {"edit", {{EDIT_X, MENU_Y}}},
        {"options", {{OPTIONS_X, MENU_Y}}},
        {"file rows", rows},
        {"clear", {{80, RowY(0)}}},
        {"sliders", Sliders(*this)},
        // Away from the menus: a menu's highlight follows the pointer.
        {"away", {{SCREEN_RIGHT, max_y}}},
    };
}

std::string SoakPlacesJson() {
    std::string s = "{";
    for (size_t k = 0; k < std::size(SCREENS); ++k) {
        const Screen& screen = SCREENS[k];
        const ScreenPlaces at(screen.fh, screen.max_y);
        s += std::string(k ? ",\n " : "") + "\"" + screen.adapter + "\": {\"fh\": " + std::to_string(screen.fh) +
             ", \"max_y\": " + std::to_string(screen.max_y) + ",\n  \"regions\": [";
        const std::vector<SoakRegion> regions = at.SoakRegions();
        for (size_t i = 0; i < regions.size(); ++i) {
            const SoakRegion& r = regions[i];
            s += std::string(i ? ",\n   " : "\n   ") + "{\"name\": \"" + r.name + "\", \"weight\": " +
                 std::to_string(r.weight) + ", \"rect\": [" + std::to_string(r.x1) + ", " + std::to_string(r.y1) +
                 ", " + std::to_string(r.x2) + ", " + std::to_string(r.y2) + "], \"hot\": ";
            AppendPoints(s, r.hot);
            s += "}";
        }
        s += "],\n  \"points\": {";
        const std::vector<SoakPoints> points = at.SoakNamedPoints();
        for (size_t i = 0; i < points.size(); ++i) {
            s += std::string(i ? ",\n   " : "\n   ") + "\"" + points[i].name + "\": ";
            AppendPoints(s, points[i].points);
        }
        s += "}}";
    }
    return s + "}\n";
}

}  // namespace scenario
