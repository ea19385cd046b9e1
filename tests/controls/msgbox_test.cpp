// The boxes' text layout: measuring, tab expansion and wrapping, bounded by
// the layout buffer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/msgbox.h"

namespace {

// The wrapped lines as strings.
std::vector<std::string> Wrap(const std::string& text, int16_t* count, int16_t size = BOX_TEXT_SIZE) {
    // The buffer holds the lines plus 16 guard bytes, all preset to 0x55, so any write beyond
    // `size` shows up as a changed guard byte.
    std::vector<char> buffer(static_cast<size_t>(size) + 16, '\x55');
    *count = WrapText(text.c_str(), buffer.data(), BOX_TEXT_WIDTH, size);
    for (size_t i = static_cast<size_t>(size); i < buffer.size(); ++i)
        EXPECT_EQ(buffer[i], '\x55') << "written past the buffer at " << i;
    std::vector<std::string> lines;
    // WrapText leaves the lines one after another, each ending in a zero byte: "ab" then "c" sits
    // as "ab\0c\0", so the second line starts at offset 2 + 1 = 3.
    const char* p = buffer.data();
    for (int16_t i = 0; i < *count; ++i) {
        lines.emplace_back(p);
        p += lines.back().size() + 1;
    }
    return lines;
}

// The cases show a line width of 35 characters: 35 letters stay on one line, a 36th wraps, and 80
// letters split as 35, 35 and 10. A word longer than a line is cut at 35, and the rest shares a
// line with the words after it.
TEST(WrapText, WorkedExamplesAndEdges) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    };
    const std::string letters80(80, 'x');
    const Case cases[] = {
        {"reserved name", "     This  reserved  DOS  name \t\tis not allowed.",
         {"     This  reserved  DOS  name", std::string(10, ' ') + "is not allowed."}},
        {"leading tab", "\tLoad File Error", {"        Load File Error"}},
        {"80 letters", letters80, {std::string(35, 'x'), std::string(35, 'x'), std::string(10, 'x')}},
        {"empty", "", {""}},
        {"exactly 35", std::string(35, 'a'), {std::string(35, 'a')}},
        {"36 of one word", std::string(36, 'a'), {std::string(35, 'a'), "a"}},
        // A tab at column 33 is 7 spaces; a run that does not fit starts the next line.
        {"tab at column 33", std::string(33, 'b') + "\tc", {std::string(33, 'b'), "       c"}},
        {"spaces that fit stay", std::string(30, 'd') + "  eeee", {std::string(30, 'd') + "  ", "eeee"}},
        {"exit question", " This will end Pixwright session.\t  Are  you  sure?",
         {" This will end Pixwright session.", "         Are  you  sure?"}},
        {"words after a long word", "ab " + std::string(40, 'f') + " gh",
         {"ab ", std::string(35, 'f'), "fffff gh"}},
    };
    // An empty text still yields one empty line, so the count is 1, not 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int16_t count = 0;
        EXPECT_EQ(Wrap(c.text, &count), c.lines);
        EXPECT_EQ(count, static_cast<int16_t>(c.lines.size()));
    }
}

TEST(WrapText, ATextThatWouldNotFitIsRefusedWithinTheBuffer) {
    struct Case {
        const char* name;
        std::string text;
        int16_t size;
        bool fits;
    };
    const Case cases[] = {
        // 420 letters: 11 breaks, 432 bytes: fits; MeasureText allows it too.
        {"long word", std::string(420, 'z'), BOX_TEXT_SIZE, true},
        // Many early breaks: three-letter words each pushed by a long run of
        // spaces need more bytes than the estimate allows for.
        {"many early breaks", [] {
             std::string t;
             for (int i = 0; i < 14; ++i) t += "abc" + std::string(31, ' ');
             return t;
         }(), 64, false},
        {"tabs expand past the buffer", std::string(60, '\t'), BOX_TEXT_SIZE, false},
    };
    // Here `count` starts at -1, so a refused text must leave a count of zero or less. The guard
    // check in Wrap also proves that a refusal stops writing inside `size` bytes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int16_t count = -1;
        Wrap(c.text, &count, c.size);
        EXPECT_EQ(count > 0, c.fits);
    }
}

// The size counts the tab-expanded characters of each line plus one terminating zero per line.
// "\t" expands to 8 spaces, plus 1, giving 9.
TEST(MeasureText, TabsAndTheZeroAndOneByteALine) {
    struct Case {
        const char* text;
        int16_t size;
    };
    const Case cases[] = {
        {"", 1},
        {"abc", 4},
        {"\t", 9},
        {"ab\tc", 10},                                 // tab to 8, c, zero
        {"0123456789012345678901234567890123", 36},    // 34 + 1, and 35 / 35
        {"01234567890123456789012345678901234", 37},   // 35 + 1 + 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MeasureText(c.text, BOX_TEXT_WIDTH), c.size);
    }
}

// Each of the three entry points must end the process with code 3 and that message.
// MessageBoxPrintf is first handed 1000 letters through its format.
TEST(AskBoxDeath, TooLongTextEndsTheProgram) {
    const std::string text(500, 'q');
    EXPECT_EXIT(AskBox(text.c_str()), testing::ExitedWithCode(3), "Abnormal program termination");
    EXPECT_EXIT(MessageBox(text.c_str()), testing::ExitedWithCode(3), "Abnormal program termination");
    EXPECT_EXIT(MessageBoxPrintf("%s%s", text.c_str(), text.c_str()), testing::ExitedWithCode(3),
                "Abnormal program termination");
}

}  // namespace
