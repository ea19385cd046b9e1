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
