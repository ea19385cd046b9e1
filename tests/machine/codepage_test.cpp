// Code page 866 and UTF-8: whole texts both ways, and what has no place.
#include <gtest/gtest.h>

#include "machine/codepage.h"

namespace {

namespace codepage = machine::codepage;

TEST(CodePageTest, CodePage866RoundTrip) {
    std::string cp;
    ASSERT_TRUE(codepage::ToCodePage866("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 ok", &cp));  // "Привет ok"
    EXPECT_EQ(cp, "\x8F\xE0\xA8\xA2\xA5\xE2 ok");
    EXPECT_EQ(codepage::FromCodePage866(cp), "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 ok");
    EXPECT_FALSE(codepage::ToCodePage866("\xE6\x97\xA5", &cp));
    EXPECT_FALSE(codepage::ToCodePage866("\xFF", &cp));
}

}  // namespace

namespace {

namespace codepage = machine::codepage;

// One character decoded at the start of a text: what comes out and how far
// the decoder moved. Broken forms give BAD_UTF8 and move one byte, so that a
// caller resynchronises on the next byte.
TEST(CodePageTest, DecoderTakesOnlyShortestWellFormedCharacters) {
    struct Case { const char* name; std::string text; uint32_t code_point; std::size_t moved; };
    const uint32_t BAD = codepage::BAD_UTF8;
    const Case cases[] = {
        {"ascii", "A", 'A', 1},
        {"two bytes", "\xD0\x96", 0x0416, 2},
        {"three bytes", "\xE2\x82\xAC", 0x20AC, 3},
        {"four bytes", "\xF0\x9F\x98\x80", 0x1F600, 4},
        {"last code point", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
        {"overlong slash", "\xC0\xAF", BAD, 1},
        {"overlong A", "\xC1\x81", BAD, 1},
        {"overlong nul", "\xC0\x80", BAD, 1},
        {"overlong three-byte slash", "\xE0\x80\xAF", BAD, 1},
        {"overlong three-byte 7FF", "\xE0\x9F\xBF", BAD, 1},
        {"overlong four-byte slash", "\xF0\x80\x80\xAF", BAD, 1},
        {"overlong four-byte FFFF", "\xF0\x8F\xBF\xBF", BAD, 1},
        {"first surrogate", "\xED\xA0\x80", BAD, 1},
        {"last surrogate", "\xED\xBF\xBF", BAD, 1},
        {"just below surrogates", "\xED\x9F\xBF", 0xD7FF, 3},
        {"past 10FFFF", "\xF4\x90\x80\x80", BAD, 1},
        {"lead F5", "\xF5\x80\x80\x80", BAD, 1},
        {"lone continuation", "\x80", BAD, 1},
        {"cut off", "\xE2\x82", BAD, 1},
        {"ff", "\xFF", BAD, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t pos = 0;
        EXPECT_EQ(codepage::DecodeUtf8(c.text, &pos), c.code_point);
        EXPECT_EQ(pos, c.moved);
    }
}

// Host names and script text go through ToCodePage866 whole: a name that
// hides a character behind an overlong form or a surrogate is not text at all.
TEST(CodePageTest, WholeTextsWithHiddenCharactersAreRejected) {
    const char* texts[] = {"a\xC0\xAF" "b", "\xC1\x81.ico", "x\xE0\x80\xAE.ico", "\xED\xA0\x80", "ok\xC0"};
    for (const char* text : texts) {
        SCOPED_TRACE(testing::PrintToString(text));
        std::string cp = "unchanged";
        EXPECT_FALSE(codepage::ToCodePage866(text, &cp));
        EXPECT_EQ(cp, "unchanged");
    }
}

}  // namespace
