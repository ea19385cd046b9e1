// Strokes through the input ring on both screens: a press and one jump of the
// pointer with the button held sets every cell of the line between the two
// cells, for each pen size, jumps of 1 to 79 cells in every direction; a
// stroke that leaves the canvas starts afresh where it comes back.
#include "tests/app/app_fixture.h"

#include <cmath>
#include <set>
#include <sstream>
#include <utility>

namespace {

using apptest::AppTest;
using Cells = std::set<std::pair<int, int>>;

class StrokeTest : public AppTest {
protected:
    static constexpr int W = 80, H = 63;  // the largest document: 10 bytes by 63 rows

    void SetUp() override {
        AppTest::SetUp();
        c_.Put("big.ico", Bytes({W / 8, H}) + std::string(W / 8 * H, '\0'));
        ASSERT_EQ(LoadIcon("big.ico"), 1);
    }
    int16_t Top() const { return static_cast<int16_t>(3 * h()); }
    int16_t X(int x) const { return static_cast<int16_t>(CANVAS_X + x * iCellWidth + iCellWidth / 2); }
    // A cell's top row: the canvas takes presses two pixels short of its
    // bottom edge, which the middle of the last row's cells can be below.
    int16_t Y(int y) const { return static_cast<int16_t>(Top() + y * iCellHeight); }
    static bool Bit(int x, int y) { return IconBits[y * iIconByteWidth + x / 8] & (0x80 >> (x % 8)); }

    // The set pixels; each one's cell and preview pixel must show it too.
    Cells SetCells() const {
        Cells out;
        const int16_t preview_y = static_cast<int16_t>(3 * h() + h() / 4 + 2 * (h() + 3));
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const bool on = Bit(x, y);
                EXPECT_EQ(Pixel(X(x), Y(y) + iCellHeight / 2), on ? SET_PIXEL_COLOR : iBackColor) << "cell " << x << ", " << y;
                EXPECT_EQ(Pixel(494 + x, preview_y + y), on ? 0 : 15) << "preview " << x << ", " << y;
                if (on) out.insert({x, y});
            }
        return out;
    }
    void Blank() {
        ClearIcon();
        DrawCanvas();
    }
    // Press at cell a, one report with the button held at cell b, release.
    void Stroke(std::pair<int, int> a, std::pair<int, int> b, bool left = true) {
        const uint16_t down = left ? 1 : 2, press = left ? 2 : 8, release = left ? 4 : 16;
        Mouse(1, 0, X(a.first), Y(a.second));
        Mouse(press, down, X(a.first), Y(a.second));
        Mouse(1, down, X(b.first), Y(b.second));
        Mouse(release, 0, X(b.first), Y(b.second));
    }
};

// The cells a one-pixel pen must set from a to b: along the longer axis one
// cell at every step, each the cell nearest to the straight line there.
void ExpectLine(const Cells& got, std::pair<int, int> a, std::pair<int, int> b) {
    const int dx = b.first - a.first, dy = b.second - a.second;
    const int steps = std::max(std::abs(dx), std::abs(dy));
    ASSERT_EQ(got.size(), static_cast<size_t>(steps + 1)) << "cells on the line";
    for (int k = 0; k <= steps; ++k) {
        // Along the longer axis the k-th cell; across it, the line's value there.
        const bool across_x = std::abs(dx) >= std::abs(dy);
        const double t = steps == 0 ? 0.0 : static_cast<double>(k) / steps;
        const int major = across_x ? a.first + (dx > 0 ? k : -k) : a.second + (dy > 0 ? k : -k);
        const double minor = across_x ? a.second + t * dy : a.first + t * dx;
        bool found = false;
        for (const auto& [x, y] : got) {
            const int m = across_x ? x : y, n = across_x ? y : x;
            if (m == major) {
                EXPECT_LE(std::abs(n - minor), 0.5 + 1e-9) << "cell " << x << ", " << y << " off the line";
                found = true;
            }
        }
        EXPECT_TRUE(found) << "no cell at step " << k;
    }
}

// Every pixel within the pen's half size of a cell of `line`, clipped at the
// edges.
Cells Widen(const Cells& line, int pen) {
    Cells out;
    const int n = (pen - 1) / 2;
    for (const auto& [x, y] : line)
        for (int px = x - n; px <= x + n; ++px)
            for (int py = y - n; py <= y + n; ++py)
                if (px >= 0 && py >= 0 && px < 80 && py < 63) out.insert({px, py});
    return out;
}

TEST_P(StrokeTest, AJumpSetsEveryCellOfTheLineForEveryPen) {
    const std::pair<int, int> from = {40, 31};
    // Jumps of 1 to 79 cells in every direction, steep and flat.
    const std::pair<int, int> jumps[] = {
        {1, 0},  {0, 1},  {-1, 0},  {0, -1},  {1, 1},   {-1, -1}, {39, 0},  {-40, 0}, {0, 31},
        {0, -31}, {31, 31}, {-31, -31}, {31, -31}, {-31, 31}, {39, 7},  {-40, 13}, {5, -31},
        {-7, 30}, {2, 1},  {-3, 2},  {17, -29}, {-39, -30},
    };
    // A stroke from one edge to the other: 79 cells across, 62 down.
    struct Case {
        std::pair<int, int> a, b;
    };
    std::vector<Case> cases;
    for (auto [dx, dy] : jumps) cases.push_back({from, {from.first + dx, from.second + dy}});
    cases.push_back({{0, 0}, {79, 62}});
    cases.push_back({{79, 0}, {0, 62}});
    cases.push_back({{0, 5}, {79, 5}});
    cases.push_back({{79, 62}, {0, 61}});
    for (const Case& c : cases) {
        std::ostringstream name;
        name << "(" << c.a.first << ", " << c.a.second << ") to (" << c.b.first << ", " << c.b.second << ")";
        SCOPED_TRACE(name.str());
        iPenSize = 1;
        Blank();
        Stroke(c.a, c.b);
        const Cells line = SetCells();
        ExpectLine(line, c.a, c.b);
        for (int pen : {3, 5, 7}) {
            SCOPED_TRACE(testing::Message() << "pen " << pen << " x " << pen);
            iPenSize = static_cast<int16_t>(pen);
            Blank();
            Stroke(c.a, c.b);
            EXPECT_EQ(SetCells(), Widen(line, pen));
            // The right button clears the same cells out of a full canvas.
            std::memset(IconBits, 0xFF, W / 8 * H);
            DrawCanvas();
            Stroke(c.a, c.b, false);
            const Cells cleared = SetCells();
            EXPECT_EQ(cleared.size() + Widen(line, pen).size(), static_cast<size_t>(W * H));
            for (const auto& cell : Widen(line, pen)) EXPECT_EQ(cleared.count(cell), 0u);
        }
    }
}

TEST_P(StrokeTest, AStrokeFollowsEveryReportAndStartsAfreshWhereItComesBack) {
    iPenSize = 1;
    Mouse(1, 0, X(10), Y(10));
    Mouse(2, 1, X(10), Y(10));
    Mouse(1, 1, X(20), Y(10));
    Mouse(1, 1, X(20), Y(20));
    // Off the canvas to the left, and back in lower down: no line across.
    Mouse(1, 1, static_cast<int16_t>(CANVAS_X - 20), Y(30));
    Mouse(1, 1, X(0), Y(40));
    Mouse(1, 1, X(3), Y(40));
    Mouse(4, 0, X(3), Y(40));
    Cells want;
    for (int x = 10; x <= 20; ++x) want.insert({x, 10});
    for (int y = 10; y <= 20; ++y) want.insert({20, y});
    for (int x = 0; x <= 3; ++x) want.insert({x, 40});
    EXPECT_EQ(SetCells(), want);
    // A new press after the release is not joined to the last stroke.
    Mouse(1, 0, X(50), Y(50));
    Mouse(2, 1, X(50), Y(50));
    Mouse(4, 0, X(50), Y(50));
    want.insert({50, 50});
    EXPECT_EQ(SetCells(), want);
}

INSTANTIATE_TEST_SUITE_P(Screens, StrokeTest, ::testing::ValuesIn(apptest::SCREENS), apptest::ScreenName);

}  // namespace
