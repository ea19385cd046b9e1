// pixwright-convert as a user runs it: every sample through PNG, PBM and XBM
// and back to the same bytes; hand-written PBM (P1 and P4) and XBM files of
// an odd width read to the document they draw, padded on the right; PNG
// thresholds; refusals with their messages and exit codes; no file replaced
// without --force and no scratch file left behind, not even by a write that
// fails half way.
#include <png.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "convert/formats.h"
#include "tests/scenario/program_run.h"

namespace {

namespace fs = std::filesystem;
using scenario::RunResult;

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The converter run as the scenario tests run the editor: in a folder of its
// own (the run's drive folder), removed at the end, with what it printed and
// its exit code.
class ConvertRun : public testing::Test {
protected:
    ConvertRun() { run.SetProgram(std::string(PW_BINARY_DIR) + "/pixwright-convert"); }

    // The converter with these arguments, run in the test's folder.
    RunResult Convert(const std::vector<std::string>& args) {
        run.SetArguments(args);
        return run.Run("");
    }
    // Names in the folder that a write left behind (its scratch files).
    std::vector<std::string> Scratch() const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(run.Dir()))
            if (e.path().filename().string().rfind(".pixwright-convert", 0) == 0) out.push_back(e.path());
        return out;
    }

    scenario::ProgramRun run;
};

std::string Sample(const std::string& name) { return Slurp(std::string(PW_SOURCE_DIR) + "/samples/" + name); }

std::vector<std::string> SampleNames() {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(std::string(PW_SOURCE_DIR) + "/samples"))
        if (e.path().extension() == ".ico") names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(ConvertRun, EverySampleComesBackByteForByteThroughEachFormat) {
    const std::vector<std::string> samples = SampleNames();
    ASSERT_GE(samples.size(), 5u);
    for (const std::string& name : samples) {
        run.WriteFile(name, Sample(name));
        for (const char* ext : {"png", "pbm", "xbm"}) {
            SCOPED_TRACE(name + " through ." + ext);
            const std::string there = name + "." + ext, back = name + "." + ext + ".ico";
            const RunResult to = Convert({name, there});
            ASSERT_EQ(to.exit_code, 0) << to.err;
            const RunResult from = Convert({there, back});
            ASSERT_EQ(from.exit_code, 0) << from.err;
            EXPECT_EQ(run.ReadFile(back), Sample(name));
        }
    }
    // The PNG is 1-bit grey, as its header says (bit depth 1, colour type 0).
    const std::string png = run.ReadFile("smile.ico.png");
    ASSERT_GT(png.size(), 26u);
    EXPECT_EQ(png[24], 1);
    EXPECT_EQ(png[25], 0);
    EXPECT_TRUE(Scratch().empty());
}

// The 11 x 3 picture both hand-written files draw, and the document it makes
// (2 bytes wide, the 5 columns on the right clear).
constexpr char ODD_ROWS[3][12] = {"10000000001", "01111111110", "11000000011"};
const std::string ODD_DOCUMENT = std::string("\x02\x03", 2) + "\x80\x20" "\x7F\xC0" "\xC0\x60";

TEST_F(ConvertRun, HandWrittenFilesOfAnOddWidthArePaddedOnTheRight) {
    std::string p1 = "P1\n# an odd width\n11 3\n";
    for (const char* row : ODD_ROWS) p1 += std::string(row) + "\n";
    // P4: bit 7 leftmost, rows padded to 2 bytes.
    const std::string p4 = std::string("P4 11 3\n") + "\x80\x20" "\x7F\xC0" "\xC0\x60";
    // XBM: bit 0 leftmost.
    const std::string xbm =
        "#define odd_width 11\n#define odd_height 3\n"
        "static unsigned char odd_bits[] = {\n   0x01, 0x04, 0xfe, 0x03, 0x03, 0x06 };\n";
    struct Case {
        const char* file;
        std::string bytes;
    };
    const Case cases[] = {{"p1.pbm", p1}, {"p4.pbm", p4}, {"odd.xbm", xbm}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        run.WriteFile(c.file, c.bytes);
        const RunResult r = Convert({c.file, std::string(c.file) + ".ico"});
        ASSERT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(run.ReadFile(std::string(c.file) + ".ico"), ODD_DOCUMENT);
        // Said once, on standard error.
        EXPECT_NE(r.err.find("padded with clear pixels on the right"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
    // In a batch of three odd inputs the note comes once.
    run.MakeDir("out");
    const RunResult batch = Convert({"-o", "out", "p1.pbm", "p4.pbm", "odd.xbm"});
    ASSERT_EQ(batch.exit_code, 0) << batch.err;
    EXPECT_EQ(batch.err.find('\n'), batch.err.size() - 1) << batch.err;
    for (const char* name : {"out/p1.ico", "out/p4.ico", "out/odd.ico"}) EXPECT_EQ(run.ReadFile(name), ODD_DOCUMENT) << name;
}

// An 8 x 1 RGBA PNG of these pixels (r, g, b, a).
std::string RgbaPng(const std::vector<uint32_t>& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(rgba.size());
    image.height = 1;
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels;
    for (uint32_t p : rgba)
        for (int shift : {24, 16, 8, 0}) pixels.push_back(static_cast<uint8_t>(p >> shift));
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::string out(size, '\0');
    png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr);
    out.resize(size);
    return out;
}

TEST_F(ConvertRun, PngColoursAndTransparencyTakeAThreshold) {
    // Grey levels 0, 60, 120, 180, 240 and white; one transparent black.
    const std::string grey = RgbaPng({0x000000FF, 0x3C3C3CFF, 0x787878FF, 0xB4B4B4FF, 0xF0F0F0FF, 0xFFFFFFFF,
                                      0xFFFFFFFF, 0xFFFFFFFF});
    const std::string clear = RgbaPng({0x00000000, 0x000000FF, 0x00000080, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                                       0xFFFFFFFF, 0xFFFFFFFF});
    // Two colours need none: the darker (red here) is set.
    const std::string two = RgbaPng({0xFF0000FF, 0xFFFF00FF, 0xFF0000FF, 0xFFFF00FF, 0xFFFF00FF, 0xFFFF00FF,
                                     0xFFFF00FF, 0xFF0000FF});
    run.WriteFile("grey.png", grey);
    run.WriteFile("clear.png", clear);
    run.WriteFile("two.png", two);
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int code;
        std::string document;  // written, or empty: none
        const char* err_has;
    };
    const Case cases[] = {
        {"more than two colours", {"grey.png", "a.ico"}, 1, "", "more than two colours; give --threshold"},
        {"transparency", {"clear.png", "b.ico"}, 1, "", "transparent pixels; give --threshold"},
        {"threshold 128", {"--threshold", "128", "grey.png", "c.ico"}, 0, std::string("\x01\x01\xE0", 3), ""},
        {"threshold 0 sets nothing", {"--threshold", "0", "grey.png", "d.ico"}, 0, std::string("\x01\x01\x00", 3), ""},
        {"threshold 255", {"--threshold", "255", "grey.png", "e.ico"}, 0, std::string("\x01\x01\xF8", 3), ""},
        // Over white: transparent black is white, half-transparent black grey 127.
        {"transparency over white", {"--threshold", "128", "clear.png", "f.ico"}, 0, std::string("\x01\x01\x60", 3), ""},
        {"two colours", {"two.png", "g.ico"}, 0, std::string("\x01\x01\xA1", 3), ""},
        {"a threshold out of range", {"--threshold", "256", "grey.png", "h.ico"}, 2, "", "--threshold takes a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RunResult r = Convert(c.args);
        EXPECT_EQ(r.exit_code, c.code) << r.err;
        EXPECT_NE(r.err.find(c.err_has), std::string::npos) << r.err;
        const std::string out = c.args.back();
        if (c.document.empty()) {
            EXPECT_FALSE(run.Exists(out));
        } else {
            EXPECT_EQ(run.ReadFile(out), c.document);
        }
    }
}

TEST_F(ConvertRun, RefusalsNameTheInputAndLoseNothing) {
    run.WriteFile("smile.ico", Sample("smile.ico"));
    run.WriteFile("kept.png", "not touched");
    // 145 x 1 and 8 x 200: past the editor's width and height.
    run.WriteFile("wide.pbm", "P4 201 1\n" + std::string(26, '\xFF'));
    run.WriteFile("tall.pbm", "P4 8 200\n" + std::string(200, '\x81'));
    run.WriteFile("bad.xbm", "#define bad_width 8\n#define bad_height 2\nstatic char bad_bits[] = { 0x01 };\n");
    run.WriteFile("bad.png", "\x89PNG\r\n\x1A\n broken");
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int code;
        const char* err_has;
    };
    const Case cases[] = {
        {"an existing output", {"smile.ico", "kept.png"}, 1, "kept.png exists (--force replaces it)"},
        {"wider than the editor shows", {"wide.pbm", "wide.ico"}, 1, "at most 200 pixels across, 199 rows (139 on the EGA)"},
        {"taller than the editor shows", {"tall.pbm", "tall.ico"}, 1, "8 x 200 pixels, larger than the editor shows"},
        {"an X bitmap short of bytes", {"bad.xbm", "x.ico"}, 1, "bad.xbm: a damaged X bitmap file: 1 bytes where its size takes 2"},
        {"a damaged PNG", {"bad.png", "y.ico"}, 1, "bad.png: a damaged PNG file"},
        {"a missing input", {"none.pbm", "z.ico"}, 1, "none.pbm: No such file or directory"},
        {"an unknown extension", {"smile.ico", "smile.bmp"}, 1, "unknown extension"},
        {"a folder it cannot write in", {"smile.ico", "nodir/smile.png"}, 1, "cannot write in nodir"},
        {"no output", {"smile.ico"}, 2, "expected IN OUT"},
        {"an unknown option", {"--bogus", "smile.ico", "b.png"}, 2, "unknown option --bogus"},
        {"-o without a folder", {"-o", "nowhere", "smile.ico"}, 2, "is not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RunResult r = Convert(c.args);
        EXPECT_EQ(r.exit_code, c.code);
        EXPECT_NE(r.err.find(c.err_has), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    }
    EXPECT_EQ(run.ReadFile("kept.png"), "not touched");
    for (const char* name : {"wide.ico", "tall.ico", "x.ico", "y.ico", "z.ico", "smile.bmp"})
        EXPECT_FALSE(run.Exists(name)) << name;
    EXPECT_TRUE(Scratch().empty());

    // A disk that takes no more than 1 KiB a file: the output stops half
    // way, and neither it nor its scratch file is left.
    run.SetWrapper({"/bin/bash", "-c", "trap '' XFSZ; ulimit -f 1; exec \"$0\" \"$@\""});
    const RunResult full = Convert({"--scale", "16", "smile.ico", "full.xbm"});
    run.SetWrapper({});
    EXPECT_EQ(full.exit_code, 1);
    EXPECT_NE(full.err.find("cannot write full.xbm: File too large"), std::string::npos) << full.err;
    EXPECT_FALSE(run.Exists("full.xbm"));
    EXPECT_TRUE(Scratch().empty());

    // --force replaces; a batch with one bad input names it, converts the
    // others and ends with 1.
    const RunResult forced = Convert({"--force", "smile.ico", "kept.png"});
    EXPECT_EQ(forced.exit_code, 0) << forced.err;
    EXPECT_EQ(run.ReadFile("kept.png").substr(1, 3), "PNG");
    run.MakeDir("out");
    run.WriteFile("house.ico", Sample("house.ico"));
    const RunResult batch = Convert({"-o", "out", "smile.ico", "bad.png", "house.ico"});
    EXPECT_EQ(batch.exit_code, 1);
    EXPECT_NE(batch.err.find("bad.png"), std::string::npos) << batch.err;
    EXPECT_TRUE(run.Exists("out/smile.png"));
    EXPECT_TRUE(run.Exists("out/house.png"));
    EXPECT_FALSE(run.Exists("out/bad.ico"));
}

TEST_F(ConvertRun, HelpStatesEachFormatsBitOrder) {
    const RunResult r = Convert({"--help"});
    EXPECT_EQ(r.exit_code, 0);
    for (const char* says : {".ico  Pixwright's document", "bit 7 of each byte is the", ".xbm  X11 bitmap",
                             "bit 0 of each", "--threshold N", "--force"})
        EXPECT_NE(r.out.find(says), std::string::npos) << says;
}

}  // namespace
