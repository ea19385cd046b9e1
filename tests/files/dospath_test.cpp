// Paths and names as DOS writes them: shortening a name for a message, the
// drive a path names, and taking a path apart (never past its buffers).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "files/dospath.h"

namespace {

TEST(ShortenStringTest, KeepsTheHeadAndTheTailAroundThreeDots) {
    struct Case {
        const char* in;
        int16_t keep, max;
        const char* out;
    } cases[] = {
        {"abcdefghij", 2, 8, "ab...hij"},
        {"C:\\ICONS\\SET1\\SMALL16", 3, 15, "C:\\...1\\SMALL16"},
        {"Save file as : C:\\ICONS\\SET1\\SMALL16", 15, 31, "Save file as : ...\\SET1\\SMALL16"},
        {"C:\\", 3, 15, "C:\\"},
        {"exactly8", 2, 8, "exactly8"},
        {"ninechars", 2, 8, "ni...ars"},
        // A head longer than the room left keeps what fits, never more.
        {"abcdefghij", 9, 8, "abcde..."},
        {"", 3, 15, ""},
        // A width too small for the dots cuts the string.
        {"C:\\ICONS", 3, 2, "C:"},
        {"C:\\ICONS", 3, -5, ""},
    };
    for (const Case& c : cases) {
        char s[64];
        std::snprintf(s, sizeof s, "%s", c.in);
        ShortenString(s, c.keep, c.max);
        EXPECT_STREQ(s, c.out) << c.in << " keep " << c.keep << " max " << c.max;
    }
}

TEST(DriveOfPathTest, GivesTheLettersPlaceInTheAlphabet) {
    struct Case {
        const char* path;
        int16_t drive;
    } cases[] = {
        {"a:", 0}, {"A:\\X.ICO", 0}, {"C:\\ICONS", 2}, {"z:foo", 25},
        {"foo", -1}, {"\\x\\y", -1}, {"1:x", -1}, {"", -1}, {":", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(DriveOfPath(c.path), c.drive) << c.path;
}

TEST(SplitPathTest, SeparatesDriveDirectoryNameAndExtension) {
    struct Case {
        const char* path;
        const char *drive, *dir, *name, *ext;
    } cases[] = {
        {"c:\\icons\\smile.ico", "c:", "\\icons\\", "smile", ".ico"},
        {"sub", "", "", "sub", ""},
        {"a:", "a:", "", "", ""},
        {"..", "", "", "..", ""},
        {"sub\\..", "", "sub\\", "..", ""},
        {"*.bmp", "", "", "*", ".bmp"},
        {"a.b.c", "", "", "a.b", ".c"},
        {"\\", "", "\\", "", ""},
    };
    for (const Case& c : cases) {
        PathParts p;
        SplitPath(c.path, &p);
        EXPECT_STREQ(p.drive, c.drive) << c.path;
        EXPECT_STREQ(p.dir, c.dir) << c.path;
        EXPECT_STREQ(p.name, c.name) << c.path;
        EXPECT_STREQ(p.ext, c.ext) << c.path;
    }
}

TEST(SplitPathTest, AnOverlongPathIsCutNotOverrun) {
    const std::string huge(500, 'x');
    PathParts p;
    SplitPath(huge.c_str(), &p);
    EXPECT_EQ(std::strlen(p.name), static_cast<size_t>(PATH_SIZE - 1));
}

}  // namespace
