// The program segment prefix: its command tail holds the DOS name of the
// file the program was started with, laid out as DOS lays it out (a length
// byte at 80h, a blank and the name, a carriage return the length does not
// count), and the program opens the file by that name.
#include <gtest/gtest.h>

#include <string>

#include "machine/dos.h"
#include "machine/dos_psp.h"
#include "machine/machine.h"
#include "tests/machine/temp_drive.h"

namespace {

using namespace machine;

TEST(ProgramPrefix, TheCommandTailHoldsTheFilesDosName) {
    struct Case {
        const char* what;
        std::string host_name;  // on the command line, in the drive's folder
        bool exists;
        std::string tail;       // the DOS name the tail holds
    };
    const Case cases[] = {
        {"no file", "", false, ""},
        {"an 8.3 name", "smile.ico", true, "SMILE.ICO"},
        {"a long name: its alias", "mylongname.ico", true, "MYLONG~1.ICO"},
        {"a Cyrillic name, in code page 866", "\xD1\x91\xD0\xB6\xD0\xB8\xD0\xBA.ico", true, "\xF0\x86\x88\x8A.ICO"},
        {"a missing name: as given", "missing.ico", false, "missing.ico"},
        {"a missing name with blanks: one word", "a b.ico", false, "a_b.ico"},
        {"a name code page 866 lacks", "caf\xC3\xA9.ico", false, "caf_.ico"},
        {"a name longer than the tail", std::string(200, 'x'), false, std::string(125, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDrive drive;
        drive.Put("other.ico", "x");
        if (c.exists) drive.Put(c.host_name, "\x01\x01\x80");
        Settings settings;
        settings.drives[2] = drive.path();
        settings.command_file = c.host_name;
        Reset(settings);

        const uint8_t* psp = dos::ProgramPrefix();
        EXPECT_EQ(psp[0], 0xCD);
        EXPECT_EQ(psp[1], 0x20);
        const std::string text = c.tail.empty() ? "" : " " + c.tail;
        ASSERT_EQ(psp[dos::COMMAND_TAIL_OFFSET], text.size());
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(psp + dos::COMMAND_TAIL_OFFSET + 1), text.size()), text);
        EXPECT_EQ(psp[dos::COMMAND_TAIL_OFFSET + 1 + text.size()], dos::COMMAND_TAIL_END);
        EXPECT_EQ(dos::CommandTail(), c.tail);
        if (c.exists) {
            // The name opens the file.
            const dos::Result open = dos::Open(c.tail.c_str(), dos::ACCESS_READ);
            ASSERT_FALSE(open.carry) << "error " << open.ax;
            dos::Close(open.ax);
        }
    }
}

}  // namespace
