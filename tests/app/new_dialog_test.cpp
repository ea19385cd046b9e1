// The New dialog through the menus on both screens: the sliders start at the
// document's size, the numbers and the outline follow them, the checks keep
// the dialog open with "*.ico" and the sizes, and Ok makes the document.
#include "tests/app/app_fixture.h"

#include "app/newdialog.h"
#include "files/scrollbar.h"
#include "gfx/text.h"

namespace {

using apptest::AppTest;
using apptest::BoxPicture;

class NewDialogTest : public AppTest {
protected:
    static constexpr int16_t DIALOG_LEVEL = 2;
    int16_t A() const { return 130; }
    int16_t B() const { return static_cast<int16_t>(7 * h()); }
    int16_t OutlineX() const { return static_cast<int16_t>(A() + 350 - 3 * 8 - 80); }
    int16_t OutlineY() const {
        return static_cast<int16_t>(B() + 14 * h() - h() / 4 - 4 * h() - 3 * (h() + 3));
    }
    int16_t WidthLineY() const { return static_cast<int16_t>(B() + 2 * (h() / 4) + 5 * (h() + 3) / 2); }
    int16_t ValueX() const { return static_cast<int16_t>(A() + 3 * 8 + 8 * 23); }

    static void ClickIn(const Rect& r) {
        Click(static_cast<int16_t>((r.x1 + r.x2) / 2), static_cast<int16_t>((r.y1 + r.y2) / 2));
    }
    void OpenDialog() {
        ClickIn(TMRect[0][0]);  // " Файл "
        ClickIn(TMRect[1][1]);  // " New        "
        ASSERT_EQ(iLevel, DIALOG_LEVEL);
    }
    static void Type(const char* text) {
        for (const char* c = text; *c; ++c) Key(static_cast<uint16_t>(0x1000 | static_cast<uint8_t>(*c)));
    }
    static bool BarsAreThere() {
        const Rect& t = ScrollBars[DIALOG_LEVEL][0].track;
        return t.x2 > t.x1;
    }
    // The pixels of the text `text` drawn black on grey at (x, y), against
    // what is there now.
    static bool Shows(const char* text, int16_t x, int16_t y) {
        const int n = static_cast<int>(std::strlen(text)) * 8;
        std::vector<uint8_t> now;
        for (int dy = 0; dy < iSystemFontHeight; ++dy)
            for (int dx = 0; dx < n; ++dx) now.push_back(Pixel(x + dx, y + dy));
        SetTextColors(0, 7);
        DrawText(text, x, y);
        std::vector<uint8_t> drawn;
        for (int dy = 0; dy < iSystemFontHeight; ++dy)
            for (int dx = 0; dx < n; ++dx) drawn.push_back(Pixel(x + dx, y + dy));
        return now == drawn;
    }
};

TEST_P(NewDialogTest, WithoutADocumentTheSizesAreZeroAndOkAsksForASize) {
    OpenDialog();
    EXPECT_EQ(ScrollBars[DIALOG_LEVEL][0].position, 0);
    EXPECT_EQ(ScrollBars[DIALOG_LEVEL][1].position, 0);
    EXPECT_EQ(ScrollBars[DIALOG_LEVEL][0].state, 1);
    EXPECT_EQ(ScrollBars[DIALOG_LEVEL][1].state, 1);
    EXPECT_TRUE(Shows("0 ", ValueX(), WidthLineY()));
    EXPECT_STREQ(ISText[0], "*.ico");
    // The outline is a single point (its four lines, drawn with
    // exclusive-or, cancel there): nothing around it.
    EXPECT_EQ(Pixel(OutlineX() + 1, OutlineY()), 7);
    EXPECT_EQ(Pixel(OutlineX(), OutlineY() + 1), 7);

    const BoxPicture expected = ExpectedBox("   Please,define icon size correct");
    host_.boxes.clear();
    Type("face");
    EXPECT_STREQ(ISText[0], "face");
    ClickIn(TMRect[DIALOG_LEVEL][0]);  // "  Ok  "
    ASSERT_EQ(host_.boxes.size(), 1u);
    EXPECT_TRUE(host_.boxes[0] == expected);
    EXPECT_EQ(iLevel, DIALOG_LEVEL);  // still open, the field back to the mask
    EXPECT_STREQ(ISText[0], "*.ico");
    EXPECT_EQ(iIconLoaded, 0);
    ClickIn(TMRect[DIALOG_LEVEL][1]);  // Cancel
    EXPECT_EQ(iLevel, 1);
}

TEST_P(NewDialogTest, TheSlidersStartAtTheDocumentAndOkMakesTheNewOne) {
    c_.Put("big.ico", Bytes({4, 32}) + std::string(128, '\xFF'));
    ASSERT_EQ(LoadIcon("big.ico"), 1);
    OpenDialog();
    EXPECT_EQ(iNewByteWidth, 4);
    EXPECT_EQ(iNewPixelHeight, 32);
    EXPECT_EQ(ScrollBars[DIALOG_LEVEL][0].position, 4);
    EXPECT_EQ(ScrollBars[DIALOG_LEVEL][1].position, 32);
    EXPECT_TRUE(Shows("4 ", ValueX(), WidthLineY()));
    // The outline's sides lie 32 columns and 32 rows apart (the corners,
    // where two lines cross with exclusive-or, stay grey).
    for (int i = 1; i < 32; ++i) {
        EXPECT_EQ(Pixel(OutlineX() + i, OutlineY()), 0);
        EXPECT_EQ(Pixel(OutlineX() + i, OutlineY() + 32), 0);
        EXPECT_EQ(Pixel(OutlineX(), OutlineY() + i), 0);
        EXPECT_EQ(Pixel(OutlineX() + 32, OutlineY() + i), 0);
    }
    EXPECT_EQ(Pixel(OutlineX() + 33, OutlineY() + 16), 7);
    EXPECT_EQ(Pixel(OutlineX() + 16, OutlineY() + 33), 7);
    EXPECT_EQ(Pixel(OutlineX() + 16, OutlineY() + 16), 7);

    // A reserved name brings the dialog back with the mask and the sizes.
    Type("con");
    ClickIn(TMRect[DIALOG_LEVEL][0]);
    EXPECT_EQ(host_.boxes.size(), 1u);
    EXPECT_EQ(iLevel, DIALOG_LEVEL);
    EXPECT_STREQ(ISText[0], "*.ico");
    EXPECT_EQ(iNewByteWidth, 4);
    EXPECT_EQ(Pixel(OutlineX() + 16, OutlineY() + 32), 0);
    EXPECT_STREQ(FileName, "big.ico");

    Type("blank");
    ClickIn(TMRect[DIALOG_LEVEL][0]);
    EXPECT_EQ(iLevel, 0);
    EXPECT_STREQ(FileName, "blank.ico");
    EXPECT_EQ(lFileLength, 2 + 4 * 32);
    EXPECT_EQ(Document(), Bytes({4, 32}) + std::string(128, '\0'));
    EXPECT_EQ(iCanvasShown, 1);
    EXPECT_EQ(Pixel(CANVAS_X + 5, 3 * h() + 5), iBackColor);
    EXPECT_FALSE(c_.Exists("blank.ico"));  // nothing written until saved
}

TEST_P(NewDialogTest, TheSlidersStopAtTheLimitsAndTheNumbersFollow) {
    OpenDialog();
    ASSERT_TRUE(BarsAreThere()) << "the dialog has no scroll bars";
    const ScrollBarRec& width = ScrollBars[DIALOG_LEVEL][0];
    const ScrollBarRec& height = ScrollBars[DIALOG_LEVEL][1];
    for (int i = 0; i < 12; ++i) ClickIn(width.secondArrow);
    EXPECT_EQ(iNewByteWidth, NEW_MAX_BYTE_WIDTH);
    EXPECT_TRUE(Shows("10", ValueX(), WidthLineY()));
    ClickIn(width.firstArrow);
    EXPECT_EQ(iNewByteWidth, 9);
    EXPECT_TRUE(Shows("9 ", ValueX(), WidthLineY()));  // no stray digit
    for (int i = 0; i < 4 * h() + 2; ++i) ClickIn(height.secondArrow);
    EXPECT_EQ(iNewPixelHeight, 4 * h() - 1);  // 55 on the EGA, 63 on the VGA
    // The outline of the largest icon: 72 x (4h - 1).
    EXPECT_EQ(Pixel(OutlineX() + 40, OutlineY() + 4 * h() - 1), 0);
    EXPECT_EQ(Pixel(OutlineX() + 72, OutlineY() + 20), 0);
    EXPECT_EQ(Pixel(OutlineX() + 40, OutlineY() + 4 * h()), 7);

    Type("most");
    for (int i = 0; i < 2; ++i) ClickIn(width.secondArrow);
    ClickIn(TMRect[DIALOG_LEVEL][0]);
    EXPECT_EQ(iLevel, 0);
    EXPECT_EQ(iIconByteWidth, 10);
    EXPECT_EQ(iIconPixelHeight, 4 * h() - 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, NewDialogTest, ::testing::ValuesIn(apptest::SCREENS), apptest::ScreenName);

}  // namespace
