// The script host's reading of text that is not plain UTF-8: a character
// hidden behind an overlong form, a surrogate or a code point past 10FFFFh
// is not text, so it is never typed as the character it hides.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/script.h"

namespace {

TEST(ScriptText, HiddenCharactersAreNotUtf8) {
    struct Case {
        const char* name;
        std::string script;
        const char* error_start;
    };
    const Case cases[] = {
        {"type surrogate", "type \xED\xA0\x80", "script line 1: text is not UTF-8"},
        {"type overlong A", "type \xC1\x81", "script line 1: text is not UTF-8"},
        {"type overlong slash", "type a\xC0\xAF", "script line 1: text is not UTF-8"},
        {"type past 10FFFF", "type \xF4\x90\x80\x80", "script line 1: text is not UTF-8"},
        {"key overlong A", "key \xC1\x81", "script line 1: unknown key name"},
        {"key surrogate", "key \xED\xBF\xBF", "script line 1: unknown key name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<host::ScriptStep> steps;
        std::string error;
        EXPECT_FALSE(host::ParseScript(c.script, "/start", &steps, &error));
        EXPECT_EQ(error.rfind(c.error_start, 0), 0u) << error;
    }
    // The shortest forms of the same characters are typed.
    std::vector<host::ScriptStep> steps;
    std::string error;
    EXPECT_TRUE(host::ParseScript("type A/\xD0\x96\nkey A", "/start", &steps, &error)) << error;
    EXPECT_EQ(steps.size(), 4u);
}

}  // namespace
