// The soak's regions (tests/scenario/screen_places.h, printed for the soak by
// soak_places) against the places the scenario tests click: every click a
// scenario test makes on a box lands in the soak's region of that box, the
// list's hot points are its lines, one each, and every hot point lies in its
// region (the off-screen ones off the screen). A region moved or sized by
// hand away from its box, or a hot point that drifts off its line, fails
// here, on the screen it fails on.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/scenario/editor_places.h"

namespace {

using scenario::Document;
using scenario::Places;
using scenario::Point;
using scenario::SoakRegion;

// The points of the click lines of a script.
std::vector<Point> Clicks(const std::string& script) {
    std::vector<Point> out;
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string verb;
        Point p{};
        if (words >> verb >> p.x >> p.y && verb == "click") out.push_back(p);
    }
    return out;
}

// The last click of a script (the row after the menu title).
std::string LastClick(const std::string& script) {
    const size_t at = script.rfind("click", script.size() - 2);
    return script.substr(at);
}

const SoakRegion* Find(const std::vector<SoakRegion>& regions, const std::string& name) {
    for (const SoakRegion& r : regions)
        if (r.name == name) return &r;
    return nullptr;
}

bool Inside(const SoakRegion& r, Point p) { return p.x >= r.x1 && p.x <= r.x2 && p.y >= r.y1 && p.y <= r.y2; }

bool OnScreen(const Places& at, Point p) {
    return p.x >= 0 && p.x <= Places::SCREEN_RIGHT && p.y >= 0 && p.y <= at.max_y;
}

class SoakRegions : public testing::TestWithParam<scenario::Screen> {};

TEST_P(SoakRegions, TheScenarioTestsClicksLandInTheRegionOfWhatTheyClick) {
    const Places at(GetParam());
    const std::vector<SoakRegion> regions = at.SoakRegions();
    std::string list_lines;
    for (int k = 0; k < Places::LIST_LINES; ++k) list_lines += at.ListLine(k);
    std::string cells;
    for (const Document& d : {Document::Blank(4, 32), Document::Blank(1, 8), Document::Blank(2, 64),
                              Document::Blank(8, 16)})
        for (const Point c : {Point{0, 0}, Point{8 * d.width - 1, d.height - 1}, Point{0, d.height - 1}})
            cells += "click " + at.AtCell(d, c.x, c.y) + "\n";
    struct Case {
        const char* region;
        std::string clicks;
        const char* what;
    };
    const Case cases[] = {
        {"menu bar", at.File() + at.Edit() + at.Options(), "the menu titles"},
        {"pull-down", at.Row(0) + at.Row(1) + at.Row(2) + at.Row(3) + LastClick(at.Clear()),
         "File's rows but Exit, Edit's Clear"},
        {"load box", list_lines + at.LoadOk(), "the load box's list and Ok"},
        {"list", list_lines, "the list's lines"},
        {"save box", at.SaveOk() + at.SaveCancel(), "the save box's buttons"},
        {"new dialog", at.NewOk() + at.WidthUp(1) + at.HeightUp(1) + at.HeightDown(1),
         "the New dialog's Ok and slider arrows"},
        {"options", at.GridBox() + at.Background(0) + at.Background(2) + at.Pen(0) + at.Pen(3) + at.OptionsOk(),
         "the Options dialog's grid box, rows and Ok"},
        {"message box", at.AskCancel(1) + at.AskCancel(2) + at.AskCancel(3), "an ask box's Cancel"},
        {"canvas", cells, "the canvas's corner cells"},
    };
    for (const Case& c : cases) {
        const SoakRegion* r = Find(regions, c.region);
        ASSERT_NE(r, nullptr) << "no soak region \"" << c.region << "\"";
        const std::vector<Point> clicks = Clicks(c.clicks);
        ASSERT_FALSE(clicks.empty()) << c.what;
        for (const Point p : clicks)
            EXPECT_TRUE(Inside(*r, p)) << c.what << ": (" << p.x << ", " << p.y << ") is outside the soak's \""
                                       << c.region << "\" (" << r->x1 << ", " << r->y1 << ")-(" << r->x2 << ", "
                                       << r->y2 << ")";
    }
}

TEST_P(SoakRegions, TheListsHotPointsAreItsLinesOneEach) {
    const Places at(GetParam());
    const std::vector<SoakRegion> regions = at.SoakRegions();
    for (const char* name : {"list", "load box"}) {
        const SoakRegion* r = Find(regions, name);
        ASSERT_NE(r, nullptr) << name;
        std::vector<int> hits(Places::LIST_LINES, 0);
        for (const Point p : r->hot) {
            if (p.x < Places::LIST_X || p.x > Places::LIST_X2) continue;
            for (int k = 0; k < Places::LIST_LINES; ++k)
                // Two pixels of jitter either way still land on the line.
                if (p.y - 2 >= at.ListY(k) && p.y + 2 < at.ListY(k + 1)) ++hits[static_cast<size_t>(k)];
        }
        for (int k = 0; k < Places::LIST_LINES; ++k)
            EXPECT_EQ(hits[static_cast<size_t>(k)], 1) << name << ": hot points well inside list line " << k;
    }
}

TEST_P(SoakRegions, EveryHotPointLiesInItsRegionOnTheScreenButTheOffScreenOnes) {
    const Places at(GetParam());
    for (const SoakRegion& r : at.SoakRegions()) {
        EXPECT_GT(r.weight, 0) << r.name;
        EXPECT_LT(r.x1, r.x2) << r.name;
        EXPECT_LT(r.y1, r.y2) << r.name;
        for (const Point p : r.hot) {
            const std::string at_p = r.name + ": (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
            if (r.name == "off the screen") {
                EXPECT_FALSE(OnScreen(at, p)) << at_p;
            } else {
                EXPECT_TRUE(Inside(r, p)) << at_p;
                EXPECT_TRUE(OnScreen(at, p)) << at_p;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, SoakRegions, testing::ValuesIn(scenario::SCREENS), scenario::ScreenName);

}  // namespace
