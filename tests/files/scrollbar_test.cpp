// Scroll bars on both screens: the geometry of bars and sliders, the three
// modes of setting a position, paging, a held arrow (one step, the wait,
// then one step a tick), and thumb drags with the outline (mode 1) and with
// the position following the pointer (mode 2), all fed through the input
// ring.
#include <utility>
#include <vector>

#include "tests/files/list_harness.h"

namespace {

using test::ListTest;
using test::At;
using test::Pixel;

// What the bar told its owner: (tick, position) per call.
std::vector<std::pair<uint32_t, int16_t>> calls;
void Record(int16_t position) { calls.emplace_back(iTicks, position); }

// The calls with their ticks counted from the first call's.
std::vector<std::pair<uint32_t, int16_t>> SinceFirst() {
    std::vector<std::pair<uint32_t, int16_t>> since;
    for (const auto& c : calls) since.emplace_back(c.first - calls.front().first, c.second);
    return since;
}

std::vector<int16_t> Positions() {
    std::vector<int16_t> p;
    for (const auto& c : calls) p.push_back(c.second);
    return p;
}

// The list-style bar: vertical at (400, 100), length 200, so track rows
// 121..279 (158 pixels), thumb 36 pixels for 7 of 30, travel 122. Its lower
// arrow is (400, 280)..(420, 300).
constexpr int16_t VX = 400, VY = 100, VLEN = 200;
// The slider: horizontal at (100, 200), length 180, 11 units: track columns
// 129..251, thumb 18, travel 104.
constexpr int16_t HX = 100, HY = 200, HLEN = 180;

void MakeBar(int16_t slot, int16_t position, int16_t x, int16_t y, int16_t length, int16_t page,
             int16_t total, int16_t orientation, int16_t drag) {
    iScrollBar = slot;
    ScrollBars[iLevel][slot].position = position;
    CreateScrollBar(x, y, length, page, total, 1, orientation, drag, Record);
    ScrollBars[iLevel][slot].state = 1;
}
void MakeListBar(int16_t position) {
    MakeBar(0, position, VX, VY, VLEN, 7, 30, SB_VERTICAL, SB_DRAG_OUTLINE);
}
void MakeSlider(int16_t position) {
    MakeBar(1, position, HX, HY, HLEN, 1, 11, SB_HORIZONTAL, SB_DRAG_FOLLOW);
}

struct Span {
    int s, e;
    bool operator==(const Span&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Span& span) {
    return out << "{" << span.s << ", " << span.e << "}";
}

// The thumb's extent along the track, read back from its shadow, the only
// dark grey on a bar: a vertical thumb s..e has it in column x + 3 over rows
// s + 3..e - 2, a horizontal one in row y + 13 over columns s + 2..e - 3.
Span ThumbSpan(const ScrollBarRec& bar) {
    const bool vertical = bar.orientation == SB_VERTICAL;
    const int from = vertical ? bar.track.y1 : bar.track.x1;
    const int to = vertical ? bar.track.y2 : bar.track.x2;
    int best = 0, best_end = -1, run = 0;
    for (int i = from; i <= to; ++i) {
        const uint8_t c = vertical ? Pixel(bar.track.x1 + 3, i) : Pixel(i, bar.track.y1 + 13);
        run = c == COLOR_SHADOW ? run + 1 : 0;
        if (run > best) best = run, best_end = i;
    }
    if (best == 0) return {-1, -1};
    const int first = best_end - best + 1;
    return vertical ? Span{first - 3, best_end + 2} : Span{first - 2, best_end + 3};
}

class ScrollBarTest : public ListTest {
protected:
    void SetUp() override {
        ListTest::SetUp();
        calls.clear();
    }
};

TEST_P(ScrollBarTest, GeometryFollowsLengthPageAndTotal) {
    struct Case {
        const char* name;
        int16_t orientation, x, y, length, page, total, position;
        Rect first, second, track;
        int16_t thumb;
        Span span;
    } cases[] = {
        {"30 items in 7 lines of 8 pixels, top", SB_VERTICAL, 300, 60, 65, 7, 30, 0,
         {300, 60, 320, 80}, {300, 105, 320, 125}, {300, 81, 320, 104}, 16, {81, 97}},
        {"30 items in 7 lines of 8 pixels, end", SB_VERTICAL, 300, 60, 65, 7, 30, 23,
         {300, 60, 320, 80}, {300, 105, 320, 125}, {300, 81, 320, 104}, 16, {88, 104}},
        {"slider of 11 at its last position", SB_HORIZONTAL, 100, 200, 180, 1, 11, 10,
         {100, 200, 128, 217}, {252, 200, 280, 217}, {129, 200, 251, 217}, 18, {233, 251}},
        {"slider of 11 at 0", SB_HORIZONTAL, 100, 200, 180, 1, 11, 0,
         {100, 200, 128, 217}, {252, 200, 280, 217}, {129, 200, 251, 217}, 18, {129, 147}},
        {"range 0: the thumb fills the track, a position is cut to 0", SB_VERTICAL, 300, 60, 200, 10,
         10, 5, {300, 60, 320, 80}, {300, 240, 320, 260}, {300, 81, 320, 239}, 158, {81, 239}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Paint(COLOR_FACE);
        calls.clear();
        MakeBar(0, c.position, c.x, c.y, c.length, c.page, c.total, c.orientation, SB_DRAG_OUTLINE);
        const ScrollBarRec& bar = ScrollBars[0][0];
        auto same = [](const Rect& a, const Rect& b) {
            return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
        };
        EXPECT_TRUE(same(bar.firstArrow, c.first));
        EXPECT_TRUE(same(bar.secondArrow, c.second));
        EXPECT_TRUE(same(bar.track, c.track));
        EXPECT_EQ(bar.thumbLength, c.thumb);
        EXPECT_EQ(ThumbSpan(bar), c.span);
        // Creating draws the stored position, cut to the range, and tells the owner.
        const int16_t cut = std::min<int16_t>(c.position, c.total - c.page);
        EXPECT_EQ(bar.position, cut);
        EXPECT_EQ(Positions(), std::vector<int16_t>{cut});
        // The arrows' icons inside raised bevels, the track framed in black.
        if (c.orientation == SB_VERTICAL) {
            EXPECT_EQ(Pixel(c.x + 9, c.y + 9), COLOR_BLACK);
            EXPECT_EQ(Pixel(c.x + 9, c.y + c.length - 10), COLOR_BLACK);
            EXPECT_EQ(Pixel(c.x + 9, c.y), COLOR_HIGHLIGHT);
            EXPECT_EQ(Pixel(c.x, c.y + 40), COLOR_BLACK);
            EXPECT_EQ(Pixel(c.x + 19, c.y + 40), COLOR_BLACK);
            EXPECT_EQ(Pixel(c.x + 10, c.y + 20), COLOR_BLACK);
        } else {
            EXPECT_EQ(Pixel(c.x + 13, c.y + 8), COLOR_BLACK);
            EXPECT_EQ(Pixel(c.x + c.length - 14, c.y + 8), COLOR_BLACK);
            EXPECT_EQ(Pixel(c.x + 13, c.y), COLOR_HIGHLIGHT);
            EXPECT_EQ(Pixel(c.x + 28, c.y + 8), COLOR_BLACK);
            EXPECT_EQ(Pixel(c.x + c.length - 28, c.y + 8), COLOR_BLACK);
            EXPECT_EQ(Pixel(c.x + 60, c.y), COLOR_BLACK);
            EXPECT_EQ(Pixel(c.x + 60, c.y + 16), COLOR_BLACK);
        }
        // The track's background is the white and grey checkerboard.
        const int bx = c.orientation == SB_VERTICAL ? c.x + 10 : c.span.e + 4;
        const int by = c.orientation == SB_VERTICAL ? c.span.e + 2 : c.y + 8;
        if (c.span.e + 4 < (c.orientation == SB_VERTICAL ? c.track.y2 : c.track.x2)) {
            EXPECT_NE(Pixel(bx, by), Pixel(bx + 1, by));
            EXPECT_EQ(Pixel(bx, by) + Pixel(bx + 1, by), COLOR_HIGHLIGHT + COLOR_FACE);
        }
    }
}

TEST_P(ScrollBarTest, SetScrollPosSetsTogglesTheOutlineOrBoth) {
    MakeListBar(0);
    calls.clear();
    const ScrollBarRec& bar = ScrollBars[0][0];

    // Mode 1 sets, draws and notifies, cutting into 0..total - page.
    struct Set {
        int16_t asked, got;
        Span span;
    } sets[] = {{5, 5, {147, 184}}, {99, 23, {243, 279}}, {-3, 0, {121, 157}}};
    for (const Set& s : sets) {
        SCOPED_TRACE(s.asked);
        calls.clear();
        SetScrollPos(s.asked, SB_SET);
        EXPECT_EQ(bar.position, s.got);
        EXPECT_EQ(Positions(), std::vector<int16_t>{s.got});
        EXPECT_EQ(ThumbSpan(bar), s.span);
    }

    // Mode 2 toggles the outline; while it shows, modes 1 and 3 do nothing.
    calls.clear();
    const auto plain = test::Snapshot();
    SetScrollPos(12, SB_OUTLINE);
    EXPECT_EQ(iDragOutline, 12);
    const auto outlined = test::Snapshot();
    EXPECT_NE(outlined, plain);
    EXPECT_GE(Count(402, 184, 417, 184, COLOR_BLACK), 4);  // the outline's top at position 12
    SetScrollPos(20, SB_SET);
    SetScrollPos(20, SB_SET_AND_OUTLINE);
    EXPECT_EQ(test::Snapshot(), outlined);
    EXPECT_EQ(bar.position, 0);
    EXPECT_TRUE(calls.empty());
    SetScrollPos(12, SB_OUTLINE);
    EXPECT_EQ(iDragOutline, -2);
    EXPECT_EQ(test::Snapshot(), plain);

    // Mode 3 sets and shows the outline at the new position.
    SetScrollPos(12, SB_SET_AND_OUTLINE);
    EXPECT_EQ(bar.position, 12);
    EXPECT_EQ(iDragOutline, 12);
    EXPECT_EQ(Positions(), std::vector<int16_t>{12});
    SetScrollPos(12, SB_OUTLINE);
    EXPECT_EQ(ThumbSpan(bar), (Span{184, 221}));
    EXPECT_EQ(Count(402, 122, 417, 278, COLOR_BLACK), 0);
}

TEST_P(ScrollBarTest, AClickBesideTheThumbPagesOnce) {
    MakeListBar(5);
    calls.clear();
    // Above the thumb at 5 with page 7 gives 0 (cut from -2); below it, one
    // page each, the last cut to 23.
    struct Click {
        int y;
        int16_t want;
    } clicks[] = {{130, 0}, {270, 7}, {270, 14}, {270, 21}, {270, 23}};
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.want);
        Play("click 410 " + std::to_string(c.y) + "\n");
        EXPECT_EQ(ScrollBars[0][0].position, c.want);
    }
    EXPECT_EQ(Positions(), (std::vector<int16_t>{0, 7, 14, 21, 23}));
    // A press that began elsewhere does nothing when dragged over the track,
    // nor does a bar that is created but not active.
    calls.clear();
    Play("move 10 10\npress left\nmove 410 150\nmove 410 160\nrelease left\n");
    ScrollBars[0][0].state = -1;
    Play("click 410 150\n");
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(ScrollBars[0][0].position, 23);
}

// The lower arrow (400, 280)..(420, 300): pressed, the icon sits at the
// button's corner 4 pixels down in a sunken bevel (dark top line); at rest it
// fills the button 2 pixels in under a raised one (white top line).
bool LooksPressed(const std::vector<uint8_t>& shot) {
    return At(shot, 405, 283) == COLOR_FACE && At(shot, 416, 290) == COLOR_FACE &&
           At(shot, 405, 290) == COLOR_BLACK && At(shot, 410, 280) == COLOR_SHADOW;
}
bool LooksReleased(const std::vector<uint8_t>& shot) {
    return At(shot, 405, 283) == COLOR_BLACK && At(shot, 416, 290) == COLOR_BLACK &&
           At(shot, 410, 280) == COLOR_HIGHLIGHT;
}

TEST_P(ScrollBarTest, AHeldArrowStepsOnceWaitsThenStepsEveryTick) {
    MakeListBar(0);
    calls.clear();
    // Movements inside the arrow while it repeats bring no extra steps.
    Play("move 410 290\npress left\nwait 4\nshot early\nwait 16\n"
         "move 411 291\nmove 412 292\nmove 411 290\nwait 2\nshot held\nrelease left\nshot after\n");
    // The press steps at once; the wait runs until more than 8 ticks have
    // passed; from the next tick on, one step a tick until the release.
    std::vector<std::pair<uint32_t, int16_t>> want = {{0, 1}};
    for (uint32_t t = 10; t <= 22; ++t) want.emplace_back(t, static_cast<int16_t>(t - 8));
    EXPECT_EQ(SinceFirst(), want);
    EXPECT_EQ(ScrollBars[0][0].position, 14);
    EXPECT_TRUE(LooksPressed(Shot("early")));
    EXPECT_TRUE(LooksPressed(Shot("held")));
    EXPECT_TRUE(LooksReleased(Shot("after")));
    EXPECT_EQ(ThumbSpan(ScrollBars[0][0]), (Span{195, 232}));
}

TEST_P(ScrollBarTest, AHeldArrowStopsAtTheEndOrWhenThePointerLeaves) {
    {
        SCOPED_TRACE("at the end: waits 8 ticks and lets go although the button is held");
        MakeListBar(23);
        calls.clear();
        Play("move 410 290\npress left\nwait 5\nshot waiting\nwait 7\nshot done\nrelease left\n");
        EXPECT_TRUE(calls.empty());
        EXPECT_TRUE(LooksPressed(Shot("waiting")));
        EXPECT_TRUE(LooksReleased(Shot("done")));
        EXPECT_EQ(ScrollBars[0][0].position, 23);
    }
    {
        SCOPED_TRACE("the pointer leaves the arrow while the steps repeat");
        Paint(COLOR_FACE);
        MakeListBar(0);
        calls.clear();
        Play("move 410 290\npress left\nwait 12\nmove 410 200\nshot left\nwait 5\nrelease left\n");
        using Calls = std::vector<std::pair<uint32_t, int16_t>>;
        EXPECT_EQ(SinceFirst(), (Calls{{0, 1}, {10, 2}, {11, 3}, {12, 4}}));
        EXPECT_TRUE(LooksReleased(Shot("left")));
    }
    {
        SCOPED_TRACE("the upper arrow at 0 only waits");
        calls.clear();
        ScrollBars[0][0].position = 0;
        Play("move 410 110\npress left\nwait 3\nrelease left\n");
        EXPECT_TRUE(calls.empty());
    }
}

TEST_P(ScrollBarTest, AThumbDragInOutlineModeMovesOnlyTheOutlineUntilTheRelease) {
    MakeListBar(0);
    calls.clear();
    const ScrollBarRec& bar = ScrollBars[0][0];
    // Grabbed at row 130 (scroll position 1, thumb at 0), dragged to row 190
    // (scroll position 13): the outline stands at 12, rows 184..221.
    Play("move 410 130\npress left\nmove 410 160\nmove 410 190\nshot drag\nrelease left\n");
    const auto& drag = Shot("drag");
    auto blacks = [&](int y) {
        int n = 0;
        for (int x = 402; x <= 417; ++x) n += At(drag, x, y) == COLOR_BLACK;
        return n;
    };
    EXPECT_GE(blacks(184), 4);
    EXPECT_GE(blacks(221), 4);
    for (int y = 160; y < 184; ++y) EXPECT_EQ(blacks(y), 0) << "row " << y;
    EXPECT_EQ(At(drag, 403, 130), COLOR_SHADOW);  // the thumb still at 0
    // The release puts the thumb where the outline was and tells the owner once.
    EXPECT_EQ(Positions(), std::vector<int16_t>{12});
    EXPECT_EQ(bar.position, 12);
    EXPECT_EQ(iDragOutline, -2);
    EXPECT_EQ(ThumbSpan(bar), (Span{184, 221}));
    EXPECT_EQ(Count(402, 122, 417, 278, COLOR_BLACK), 0);

    struct Case {
        const char* name;
        const char* moves;  // with the button held, after a press at row 200 on the thumb at 12
        int16_t want;
        std::vector<int16_t> told;
    } cases[] = {
        {"released without moving: the same position, told once", "", 12, {12}},
        {"dragged off every bar: given up", "move 410 240\nmove 100 100\n", 12, {}},
        {"dragged onto an arrow: the outline stays and is taken", "move 410 240\nmove 410 290\n", 20,
         {20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        ScrollBars[0][0].position = 12;
        SetScrollPos(12, SB_SET);
        calls.clear();
        Play(std::string("move 410 200\npress left\n") + c.moves + "release left\n");
        EXPECT_EQ(bar.position, c.want);
        EXPECT_EQ(Positions(), c.told);
        EXPECT_EQ(iDragOutline, -2);
        EXPECT_EQ(Count(402, 122, 417, 278, COLOR_BLACK), 0);
    }
}

TEST_P(ScrollBarTest, AThumbDragInFollowModeMovesThePositionWithThePointer) {
    MakeSlider(0);
    calls.clear();
    const ScrollBarRec& bar = ScrollBars[0][1];
    EXPECT_EQ(ThumbSpan(bar), (Span{129, 147}));
    Play("move 135 208\npress left\nmove 150 208\nmove 170 208\nshot mid\nrelease left\n");
    const auto& mid = Shot("mid");
    EXPECT_EQ(At(mid, 162, HY + 13), COLOR_SHADOW);  // the thumb drawn at 3 during the drag
    int outline = 0;
    for (int x = 130; x <= 250; ++x) outline += At(mid, x, HY + 1) == COLOR_BLACK;
    EXPECT_GT(outline, 0);
    // Each movement sets and tells; the release sets the last place again.
    EXPECT_EQ(Positions(), (std::vector<int16_t>{2, 3, 3}));
    EXPECT_EQ(bar.position, 3);
    EXPECT_EQ(ThumbSpan(bar), (Span{160, 179}));
    EXPECT_EQ(Count(130, 201, 250, 215, COLOR_BLACK), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScrollBarTest, ::testing::ValuesIn(test::SCREENS), test::ScreenName);

}  // namespace
