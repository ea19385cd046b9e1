// The canvas on both screens: cell sizes, the cells, grid and info panel
// drawn, the pen clipped at the icon's edges, drawing and erasing with the
// mouse through the input ring, Options and Clear through the menus.
#include "tests/app/app_fixture.h"

#include "app/icofile.h"
#include "controls/boolchoice.h"
#include "gfx/text.h"

namespace {

using apptest::AppTest;

class CanvasTest : public AppTest {
protected:
    int16_t Top() const { return static_cast<int16_t>(3 * h()); }
    // A pixel's cell: the screen point at its middle.
    int16_t CellX(int x) const { return static_cast<int16_t>(CANVAS_X + x * iCellWidth + iCellWidth / 2); }
    int16_t CellY(int y) const { return static_cast<int16_t>(Top() + y * iCellHeight + iCellHeight / 2); }
    uint8_t Cell(int x, int y) const { return Pixel(CellX(x), CellY(y)); }
    bool Bit(int x, int y) const { return IconBits[y * iIconByteWidth + x / 8] & (0x80 >> (x % 8)); }
    int16_t PreviewY() const { return static_cast<int16_t>(3 * h() + h() / 4 + 2 * (h() + 3)); }
    uint8_t Preview(int x, int y) const { return Pixel(494 + x, PreviewY() + y); }

    // Every pixel of the document against `set` on the canvas, in the
    // preview (where it is shown) and in the rows.
    void ExpectPixels(const std::vector<std::pair<int, int>>& set) {
        for (int y = 0; y < iIconPixelHeight; ++y)
            for (int x = 0; x < 8 * iIconByteWidth; ++x) {
                bool on = false;
                for (auto [sx, sy] : set) on = on || (sx == x && sy == y);
                ASSERT_EQ(Bit(x, y), on) << "bit of pixel " << x << ", " << y;
                ASSERT_EQ(Cell(x, y), on ? SET_PIXEL_COLOR : iBackColor) << "cell of pixel " << x << ", " << y;
                // The preview is cut at the screen's edge and the panel's bottom.
                if (494 + x < SCREEN_WIDTH && PreviewY() + y < 11 * h()) {
                    ASSERT_EQ(Preview(x, y), on ? 0 : 15) << "preview of pixel " << x << ", " << y;
                }
            }
    }
    // A clear document of `width` bytes by `height` rows on the canvas.
    void Open(uint8_t width, uint8_t height, const char* name = "pic.ico") {
        std::string bytes = Bytes({width, height}) + std::string(static_cast<size_t>(width) * height, '\0');
        c_.Put(name, bytes);
        ASSERT_EQ(LoadIcon(name), 1);
    }
    // The middle of a button of the current level.
    static void ClickButton(int16_t level, int16_t i) {
        const Rect& r = TMRect[level][i];
        Click(static_cast<int16_t>((r.x1 + r.x2) / 2), static_cast<int16_t>((r.y1 + r.y2) / 2));
    }
    static void ClickRect(const Rect& r) {
        Click(static_cast<int16_t>(r.x1 + 4), static_cast<int16_t>((r.y1 + r.y2) / 2));
    }
};

TEST_P(CanvasTest, CellSizesFollowTheDocumentAndTheScreen) {
    struct Case {
        uint8_t width, height;
        int16_t cw_vga, cw_ega;  // the height is three quarters
    };
    const Case cases[] = {
        {1, 1, 50, 50},   // 400 / 8; the grid 400 pixels wide
        {10, 55, 5, 5},   // 80 x 55: min(5, (279 / 55) * 4 / 3 = 6) on the EGA
        {10, 63, 5, 5},   // 80 x 63: min(5, (399 / 63) * 4 / 3 = 8) on the VGA
        {4, 32, 12, 10},  // 32 x 32
        {1, 100, 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << 8 * c.width << " x " << int(c.height));
        Open(c.width, c.height);
        const int16_t cw = GetParam().adapter == machine::AdapterKind::Vga ? c.cw_vga : c.cw_ega;
        EXPECT_EQ(iCellWidth, cw);
        EXPECT_EQ(iCellHeight, cw * 3 / 4);
        // Two pixels short of the grid's right and bottom edges.
        EXPECT_EQ(CanvasRect.x1, CANVAS_X);
        EXPECT_EQ(CanvasRect.y1, Top());
        EXPECT_EQ(CanvasRect.x2, CANVAS_X + 8 * c.width * cw - 3);
        EXPECT_EQ(CanvasRect.y2, Top() + c.height * (cw * 3 / 4) - 3);
        ExpectPixels({});
    }
}

// The limits the converter writes to (app/icofile.h) are exactly what the
// canvas shows on this screen: the largest document fits, one byte wider or
// one row taller does not.
TEST_P(CanvasTest, TheSharedLimitsAreWhatTheCanvasShows) {
    const bool vga = GetParam().adapter == machine::AdapterKind::Vga;
    const int rows = vga ? icofile::EDITOR_MAX_ROWS_VGA : icofile::EDITOR_MAX_ROWS_EGA;
    const int width = icofile::EDITOR_MAX_WIDTH_BYTES;
    struct Case {
        int width, height;
        int16_t shown;
    };
    const Case cases[] = {
        {width, 1, 1}, {width + 1, 1, 0}, {1, rows, 1}, {1, rows + 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " bytes x " << c.height << " rows");
        EXPECT_EQ(CanvasCanShow(static_cast<uint8_t>(c.width), static_cast<uint8_t>(c.height)), c.shown);
    }
}

TEST_P(CanvasTest, TheLargePenIsClippedAtTheEdges) {
    Open(2, 8);
    iPenSize = 7;
    PenStroke(0, 0, 1);
    std::vector<std::pair<int, int>> corner;
    for (int x = 0; x <= 3; ++x)
        for (int y = 0; y <= 3; ++y) corner.push_back({x, y});
    ExpectPixels(corner);
    // At the far corner it reaches neither across nor down to the other side.
    PenStroke(15, 7, 1);
    for (int x = 12; x <= 15; ++x)
        for (int y = 4; y <= 7; ++y) corner.push_back({x, y});
    ExpectPixels(corner);
    iPenSize = 3;
    PenStroke(1, 1, 0);
    std::vector<std::pair<int, int>> left;
    for (auto p : corner)
        if (p.first > 2 || p.second > 2) left.push_back(p);
    ExpectPixels(left);
}

TEST_P(CanvasTest, BothButtonsDrawAndEraseTrailsThroughTheInputRing) {
    Open(2, 8);
    // Left button: a press and a drag across three cells of row 2.
    Mouse(1, 0, CellX(1), CellY(2));
    Mouse(2, 1, CellX(1), CellY(2));
    Mouse(1, 1, CellX(2), CellY(2));
    Mouse(1, 1, CellX(3), CellY(2));
    Mouse(4, 0, CellX(3), CellY(2));
    Mouse(1, 0, CellX(5), CellY(2));  // moving without a button draws nothing
    ExpectPixels({{1, 2}, {2, 2}, {3, 2}});
    // Right button: erases where it goes, down column 2.
    Mouse(8, 2, CellX(2), CellY(1));
    Mouse(1, 2, CellX(2), CellY(2));
    Mouse(1, 2, CellX(2), CellY(3));
    Mouse(16, 0, CellX(2), CellY(3));
    ExpectPixels({{1, 2}, {3, 2}});
    // Both buttons at once do nothing.
    Mouse(2, 3, CellX(6), CellY(6));
    Mouse(20, 0, CellX(6), CellY(6));
    // The last two screen pixels of the rightmost cells lie outside.
    Mouse(2, 1, static_cast<int16_t>(CANVAS_X + 16 * iCellWidth - 1), CellY(4));
    Mouse(4, 0, static_cast<int16_t>(CANVAS_X + 16 * iCellWidth - 1), CellY(4));
    ExpectPixels({{1, 2}, {3, 2}});
    Mouse(2, 1, static_cast<int16_t>(CANVAS_X + 16 * iCellWidth - 3), CellY(4));
    Mouse(4, 0, static_cast<int16_t>(CANVAS_X + 16 * iCellWidth - 3), CellY(4));
    ExpectPixels({{1, 2}, {3, 2}, {15, 4}});
}

TEST_P(CanvasTest, NothingIsDrawnWhileAMenuIsOpen) {
    Open(2, 8);
    ClickButton(0, 1);  // " Edit "
    ASSERT_EQ(iLevel, 1);
    const Rect box = LevelBox[1];
    // A press on a cell outside the pull-down.
    ASSERT_FALSE(CellX(10) >= box.x1 && CellX(10) <= box.x2 && CellY(7) >= box.y1 && CellY(7) <= box.y2);
    Mouse(2, 1, CellX(10), CellY(7));
    Mouse(4, 0, CellX(10), CellY(7));
    EXPECT_FALSE(Bit(10, 7));
}

TEST_P(CanvasTest, TheInfoPanelShowsTheNameInCapitalsAndKeepsItInLowerCase) {
    c_.Put("mixed.ico", Bytes({1, 2, 0x81, 0x42}));
    ASSERT_EQ(LoadIcon("MiXeD.ICO"), 1);
    EXPECT_STREQ(FileName, "mixed.ico");
    // The panel: white, the name's and the size's letters black.
    const int16_t y = static_cast<int16_t>(Top() + h() / 4);
    int black = 0;
    for (int x = 482; x < 482 + 9 * 8; ++x)
        for (int dy = 0; dy < h(); ++dy) black += Pixel(x, y + dy) == 0;
    EXPECT_GT(black, 40);
    EXPECT_EQ(Pixel(600, static_cast<int16_t>(10 * h())), 15);
    // The name in capitals is what DrawText draws for it.
    std::vector<uint8_t> shown;
    for (int x = 482; x < 482 + 9 * 8; ++x)
        for (int dy = 0; dy < h(); ++dy) shown.push_back(Pixel(x, y + dy));
    SetTextColors(0, 15);
    DrawText("MIXED.ICO", 482, y);
    std::vector<uint8_t> capitals;
    for (int x = 482; x < 482 + 9 * 8; ++x)
        for (int dy = 0; dy < h(); ++dy) capitals.push_back(Pixel(x, y + dy));
    EXPECT_EQ(shown, capitals);
    // "8x2" after "Icon size : ".
    const int16_t size_y = static_cast<int16_t>(y + h() + 3);
    std::vector<uint8_t> size_shown;
    for (int x = 482; x < 482 + 15 * 8; ++x) size_shown.push_back(Pixel(x, size_y + h() / 2));
    DrawText("Icon size : 8x2", 482, size_y);
    std::vector<uint8_t> size_text;
    for (int x = 482; x < 482 + 15 * 8; ++x) size_text.push_back(Pixel(x, size_y + h() / 2));
    EXPECT_EQ(size_shown, size_text);
    // The preview's black frame around the real-size icon.
    EXPECT_EQ(Pixel(493, PreviewY() - 1), 0);
    EXPECT_EQ(Pixel(502, PreviewY() + 2), 0);
    ExpectPixels({{0, 0}, {7, 0}, {1, 1}, {6, 1}});
}

TEST_P(CanvasTest, OptionsSetGridBackgroundAndPenThroughTheDialog) {
    Open(2, 4);
    PenStroke(0, 0, 1);
    ClickButton(0, 2);  // " Options "
    ASSERT_EQ(iLevel, 1);
    EXPECT_EQ(iBoolValue[0], 0);
    EXPECT_EQ(iChoiceSelected[0], 0);
    EXPECT_EQ(iChoiceSelected[1], 0);
    ClickRect(BoolRect[0]);             // " Grid "
    ClickRect(ChoiceRect[0][2]);        // " Light Blue "
    ClickRect(ChoiceRect[1][3]);        // "Large ( 7x7 )"
    ClickButton(1, 0);                  // "  Ok  "
    ASSERT_EQ(iLevel, 0);
    EXPECT_EQ(iGrid, 1);
    EXPECT_EQ(iBackColor, 9);
    EXPECT_EQ(iPenSize, 7);
    // Grid lines black along every cell's top and left, cells light blue.
    EXPECT_EQ(Pixel(CANVAS_X + iCellWidth, CellY(2)), GRID_COLOR);
    EXPECT_EQ(Pixel(CellX(3), Top() + 2 * iCellHeight), GRID_COLOR);
    ExpectPixels({{0, 0}});
    // The Large pen through the ring; the grid lines stay.
    Mouse(2, 1, CellX(8), CellY(1));
    Mouse(4, 0, CellX(8), CellY(1));
    std::vector<std::pair<int, int>> square = {{0, 0}};
    for (int x = 5; x <= 11; ++x)
        for (int y = 0; y <= 3; ++y) square.push_back({x, y});
    ExpectPixels(square);
    EXPECT_EQ(Pixel(CANVAS_X + 8 * iCellWidth, CellY(2)), GRID_COLOR);

    // Reopened, the dialog shows the settings; a group left without a choice
    // keeps its setting.
    ClickButton(0, 2);
    EXPECT_EQ(iBoolValue[0], 1);
    EXPECT_EQ(iChoiceSelected[0], 2);
    EXPECT_EQ(iChoiceSelected[1], 3);
    ClickRect(ChoiceRect[1][3]);  // clicked again: no pen chosen
    ClickRect(BoolRect[0]);
    ClickButton(1, 0);
    EXPECT_EQ(iGrid, 0);
    EXPECT_EQ(iPenSize, 7);
    // Cancel changes nothing.
    ClickButton(0, 2);
    ClickRect(ChoiceRect[0][0]);
    ClickButton(1, 1);
    EXPECT_EQ(iLevel, 0);
    EXPECT_EQ(iBackColor, 9);
}

TEST_P(CanvasTest, ClearAndOptionsWithoutADocumentChangeNothingButTheirBoxes) {
    auto screen = [] {
        std::vector<uint8_t> v;
        for (int y = 0; y <= iMaxY; y += 3)
            for (int x = 0; x < 640; x += 3) v.push_back(Pixel(x, y));
        return v;
    };
    const std::vector<uint8_t> start = screen();
    ClickButton(0, 1);  // Edit
    ClickButton(1, 0);  // Clear
    EXPECT_EQ(iLevel, 0);
    ClickButton(0, 2);  // Options
    ClickButton(1, 0);  // Ok
    EXPECT_EQ(iLevel, 0);
    EXPECT_EQ(iCanvasShown, 0);
    // The menu bar's highlight moved; the rest is as at the start.
    std::vector<uint8_t> now = screen();
    int differ = 0;
    for (size_t i = 0; i < now.size(); ++i) differ += now[i] != start[i];
    EXPECT_LT(differ, 200);
}

TEST_P(CanvasTest, ClearEmptiesTheRowsThroughTheEditMenu) {
    c_.Put("full.ico", Bytes({1, 3, 0xFF, 0x18, 0xFF}));
    ASSERT_EQ(LoadIcon("full.ico"), 1);
    ClickButton(0, 1);  // Edit
    ClickButton(1, 0);  // Clear
    EXPECT_EQ(iLevel, 0);
    EXPECT_EQ(Document(), Bytes({1, 3, 0, 0, 0}));
    ExpectPixels({});

    // Bytes after the rows (a note) are not the picture: Clear keeps them,
    // and a save writes them back.
    c_.Put("note.ico", Bytes({1, 2, 0xFF, 0x81}) + "NOTE");
    ASSERT_EQ(LoadIcon("note.ico"), 1);
    ClickButton(0, 1);  // Edit
    ClickButton(1, 0);  // Clear
    EXPECT_EQ(Document(), Bytes({1, 2, 0, 0}) + "NOTE");
    NameField("cleared");
    ASSERT_EQ(SaveIcon(), 1);
    EXPECT_EQ(c_.Get("cleared.ico"), Bytes({1, 2, 0, 0}) + "NOTE");
}

// Documents wider than the panel (13 bytes and more, up to the 25 the
// cells allow) and taller than it: their preview is cut at the screen's
// edge and the panel's bottom, and once a small document follows nothing of
// theirs stays right of the panel or below it.
TEST_P(CanvasTest, WideAndTallPreviewsAreCutAndLeaveNothingBehind) {
    const int16_t panel_bottom = static_cast<int16_t>(11 * h());
    // Right of the panel and its frame up to the screen's edge, and below
    // the panel down to where a 128-row preview would end.
    const auto outside = [&] {
        std::vector<uint8_t> pixels;
        for (int y = Top() - 2; y <= PreviewY() + 130; ++y)
            for (int x = 468; x < SCREEN_WIDTH; ++x)
                if (x > 622 || y > panel_bottom + 2) pixels.push_back(Pixel(x, y));
        return pixels;
    };
    Open(2, 2, "small.ico");
    const std::vector<uint8_t> desktop = outside();
    struct Case {
        uint8_t width, height;
    };
    for (const Case& c : {Case{13, 10}, Case{19, 1}, Case{25, 2}, Case{1, 128}, Case{16, 60}}) {
        SCOPED_TRACE(testing::Message() << int(c.width) << " bytes x " << int(c.height) << " rows");
        if (CellWidthFor(c.width, c.height) * 3 / 4 == 0) continue;  // more rows than the EGA's cells take
        std::string bytes = Bytes({c.width, c.height}) + std::string(static_cast<size_t>(c.width) * c.height, '\xFF');
        c_.Put("big.ico", bytes);
        ASSERT_EQ(LoadIcon("big.ico"), 1);
        std::vector<std::pair<int, int>> all;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < 8 * c.width; ++x) all.emplace_back(x, y);
        ExpectPixels(all);
        // Cut: the last shown column is the screen's, the last shown row
        // the panel's; nothing of the preview lies below the panel.
        const int shown_w = std::min(8 * c.width, SCREEN_WIDTH - 494);
        const int shown_rows = std::min<int>(c.height, panel_bottom - PreviewY());
        EXPECT_EQ(Preview(shown_w - 1, shown_rows - 1), 0);
        for (int x = 470; x < SCREEN_WIDTH; ++x)
            ASSERT_NE(Pixel(x, panel_bottom + 3), 0) << "black below the panel at x " << x;
        Open(2, 2, "small.ico");
        EXPECT_TRUE(outside() == desktop) << "something stayed right of or below the panel";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasTest, ::testing::ValuesIn(apptest::SCREENS), apptest::ScreenName);

}  // namespace
