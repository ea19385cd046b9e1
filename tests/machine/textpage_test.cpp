// The text page of mode 3: console writes through the BIOS teletype, the
// scrolling at the bottom, and the page's picture in the 16 colours.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "machine/bios_video.h"
#include "machine/console.h"
#include "machine/machine.h"
#include "machine/rom_fonts.h"
#include "machine/textpage.h"
#include "machine/vga.h"

namespace {

using namespace machine;
using textpage::COLUMNS;
using textpage::ROWS;

// The characters of one row, trailing blanks dropped.
std::string RowText(int row) {
    std::string s;
    for (int c = 0; c < COLUMNS; ++c) s += static_cast<char>(textpage::CellAt(c, row).character);
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

class TextPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset(Settings{});
        bios::SetVideoMode(bios::TEXT_MODE);
        null_ = open("/dev/null", O_WRONLY);
        ASSERT_GE(null_, 0);
    }
    void TearDown() override { close(null_); }
    void Print(const std::string& text) { console::Write(null_, text.data(), text.size()); }
    int null_ = -1;
};

TEST_F(TextPageTest, ConsoleWritesGoThroughTheTeletype) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> rows;  // rows 0.. as shown
        int column, row;                // the cursor afterwards
    };
    const std::string eighty(80, 'x');
    const Case cases[] = {
        {"a line feed starts the next line at its left", "MS mouse\ndriver", {"MS mouse", "driver"}, 6, 1},
        {"a carriage return overwrites the line", "abcd\rXY", {"XYcd"}, 2, 0},
        {"a backspace steps back, never past column 0", "\bab\b\bZ", {"Zb"}, 1, 0},
        {"the bell is not written", "a\ab", {"ab"}, 2, 0},
        {"column 80 wraps to the next line", eighty + "y", {eighty, "y"}, 1, 1},
        {"code page 866 bytes are written as they are", "\x8C\xAC\xE0", {"\x8C\xAC\xE0"}, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        textpage::Clear();
        Print(c.text);
        for (int r = 0; r < ROWS; ++r)
            EXPECT_EQ(RowText(r), r < static_cast<int>(c.rows.size()) ? c.rows[r] : "") << "row " << r;
        EXPECT_EQ(textpage::CursorColumn(), c.column);
        EXPECT_EQ(textpage::CursorRow(), c.row);
    }
}

TEST_F(TextPageTest, TheTerminalGetsTheBytesUnchanged) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const std::string text = "Icon Load Error\n \xAC";
    console::Write(ends[1], text.data(), text.size());
    close(ends[1]);
    char buffer[64];
    const ssize_t n = read(ends[0], buffer, sizeof buffer);
    close(ends[0]);
    EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0), text);
    EXPECT_EQ(RowText(0), "Icon Load Error");
    EXPECT_EQ(RowText(1), " \xAC");
}

TEST_F(TextPageTest, TheLastLineScrollsThePageUp) {
    // 26 numbered lines: line 0 scrolls off the top, the bottom row is the
    // blank line the cursor now stands on.
    for (int i = 0; i < 26; ++i) Print("line " + std::to_string(i) + "\n");
    for (int r = 0; r < ROWS - 1; ++r) EXPECT_EQ(RowText(r), "line " + std::to_string(r + 2)) << "row " << r;
    EXPECT_EQ(RowText(ROWS - 1), "");
    EXPECT_EQ(textpage::CursorRow(), ROWS - 1);

    // Wrapping past the last column of the last row scrolls too, and the
    // new line comes in blank in light grey on black.
    textpage::PutCell(0, ROWS - 1, {'q', 0x4E});
    Print("\r" + std::string(81, 'w'));
    EXPECT_EQ(RowText(ROWS - 2), std::string(80, 'w'));
    EXPECT_EQ(textpage::CellAt(0, ROWS - 2).attribute, 0x4E) << "the teletype keeps a cell's colours";
    EXPECT_EQ(RowText(ROWS - 1), "w");
    EXPECT_EQ(textpage::CellAt(1, ROWS - 1).attribute, textpage::DEFAULT_ATTRIBUTE);
    EXPECT_EQ(textpage::CursorColumn(), 1);
}

TEST_F(TextPageTest, PictureIs80By25CellsInThe16Colours) {
    constexpr uint8_t FULL_BLOCK = 0xDB, BLANK = ' ';
    // Row 3: cell i a full block in colour i; row 4: a blank on background
    // i mod 8 (bit 7 of the attribute blinks and is not a colour).
    for (int i = 0; i < 16; ++i) {
        textpage::PutCell(i, 3, {FULL_BLOCK, static_cast<uint8_t>(i | (15 - i) << 4)});
        textpage::PutCell(i, 4, {BLANK, static_cast<uint8_t>(i << 4 | 0x0F)});
    }
    // The corner cells: 'A' yellow on blue in both, to find the page's edges.
    textpage::PutCell(0, 0, {'A', 0x1E});
    textpage::PutCell(79, 24, {'A', 0x1E});

    std::vector<uint8_t> picture(textpage::PICTURE_WIDTH * textpage::PICTURE_HEIGHT, 0xFF);
    textpage::ToColorIndices(picture.data());
    auto at = [&](int x, int y) { return picture[y * textpage::PICTURE_WIDTH + x]; };
    ASSERT_EQ(textpage::PICTURE_WIDTH, 640);
    ASSERT_EQ(textpage::PICTURE_HEIGHT, 400);
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE("colour " + std::to_string(i));
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x) {
                ASSERT_EQ(at(i * 8 + x, 3 * 16 + y), i) << x << ", " << y;
                ASSERT_EQ(at(i * 8 + x, 4 * 16 + y), i % 8) << x << ", " << y;
            }
    }
    for (const auto& [column, row] : {std::pair{0, 0}, std::pair{79, 24}}) {
        SCOPED_TRACE("'A' at column " + std::to_string(column));
        int ink = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool set = rom_fonts::FONT_8X16['A' * 16 + y] & (0x80 >> x);
                const uint8_t got = at(column * 8 + x, row * 16 + y);
                ASSERT_EQ(got, set ? 14 : 1) << x << ", " << y;
                ink += set;
            }
        EXPECT_GT(ink, 10) << "the ROM's 'A' has ink";
    }
    EXPECT_EQ(at(8, 0), 0) << "a cleared cell is black";

    std::vector<uint32_t> rgb(picture.size());
    textpage::ToRgb(rgb.data());
    for (int i = 0; i < 16; ++i) EXPECT_EQ(rgb[3 * 16 * 640 + i * 8], 0xFF000000u | vga::DEFAULT_PALETTE[i]);
}

TEST_F(TextPageTest, ChangesAreReportedOnceAndModeSetClears) {
    textpage::TakeDirty();
    EXPECT_FALSE(textpage::TakeDirty());
    Print("x");
    EXPECT_TRUE(textpage::TakeDirty());
    EXPECT_FALSE(textpage::TakeDirty());
    bios::SetVideoMode(18);
    EXPECT_EQ(RowText(0), "x") << "a graphics mode leaves the text page alone";
    bios::SetVideoMode(bios::TEXT_MODE);
    EXPECT_TRUE(textpage::TakeDirty());
    EXPECT_EQ(RowText(0), "");
}

}  // namespace
