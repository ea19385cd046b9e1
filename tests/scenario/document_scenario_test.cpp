// Documents through the boxes in whole-program runs on both screens: Save As
// into a directory with every byte on disk, samples loaded by a double click
// and by a typed name, a failed save that keeps the old file and the box,
// every message of loading, saving and New in the box that shows it, and a
// Cyrillic name from New saved under that name on the host and listed again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "files/selector.h"
#include "tests/scenario/editor_places.h"
#include "tests/scenario/program_run.h"

namespace {

using scenario::Colour;
using scenario::Document;
using scenario::Picture;
using scenario::Places;
using scenario::ProgramRun;
using scenario::RunResult;
using scenario::Screen;
using scenario::ShowsText;

// "ёжик" in UTF-8 (the host's name), and in code page 866, small and capital.
const std::string HEDGEHOG_UTF8 = "\xD1\x91\xD0\xB6\xD0\xB8\xD0\xBA";
const std::string HEDGEHOG_866 = "\xF1\xA6\xA8\xAA";
const std::string HEDGEHOG_866_CAPITALS = "\xF0\x86\x88\x8A";

class DocumentScenario : public scenario::EditorRun {
protected:
    // The load box's field: a typed name, then Enter.
    std::string LoadByName(const std::string& name) const { return at.Load() + Places::Type(name) + "key Enter\n"; }
    // Save As with the field's `kept` characters taken back and `name` typed.
    std::string SaveAsName(size_t kept, const std::string& name) const {
        return at.SaveAs() + Places::Keys("Backspace", static_cast<int>(kept)) + Places::Type(name) + at.SaveOk();
    }
    // The save box's field showing `text`, marked (white on grey) or not.
    bool SaveField(const Picture& p, const std::string& text, bool marked) const {
        return ShowsText(p, at.fh, Places::SAVE_FIELD_X, at.SaveFieldY(), text, marked ? 15 : 0, marked ? 7 : 15);
    }
    bool PanelName(const Picture& p, const std::string& name) const {
        return ShowsText(p, at.fh, Places::PANEL_TEXT_X, at.NameY(), name, 0, 15);
    }
    // Hidden files of unfinished writes in the drive: what a save must not
    // leave behind.
    std::vector<std::string> Leftovers() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::recursive_directory_iterator(run.Dir()))
            if (e.path().filename().string().starts_with(".pixwright-save-")) out.push_back(e.path().string());
        return out;
    }
};

TEST_P(DocumentScenario, SaveAsIntoADirectoryWritesEveryByteAndKeepsTheName) {
    // note.ico holds a note after its rows; it travels with the document.
    const std::string note = scenario::Sample("note.ico");
    run.WriteFile("note.ico", note);
    run.MakeDir("icons");
    Document d = Document::Of(note);
    ASSERT_FALSE(d.Pixel(0, 0));
    d.Set(0, 0, true);
    std::string expected = note;
    expected[2] = static_cast<char>(expected[2] | 0x80);

    const RunResult r = run.Run(LoadByName("note.ico") + "click " + at.AtCell(d, 0, 0) + "\n" +
                                SaveAsName(8, "icons\\bell") + "shot saved.png\n" + at.SaveAs() +
                                "shot again.png\n");
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(run.ReadFile("icons/bell.ico"), expected);
    EXPECT_EQ(run.ReadFile("note.ico"), note);
    // The box closed over the canvas; the document kept its name, and the
    // next Save As offers it again.
    const Picture saved = run.Shot("saved.png");
    EXPECT_EQ(at.CanvasDiffers(saved, d, 15), "");
    EXPECT_TRUE(PanelName(saved, "NOTE.ICO"));
    const Picture again = run.Shot("again.png");
    EXPECT_TRUE(SaveField(again, "note.ico", false));
    EXPECT_TRUE(ShowsText(again, at.fh, 194, at.SaveY() + at.fh / 2, "Save file as : C:\\", 0, 7));
    EXPECT_EQ(r.err.find("beep"), std::string::npos) << r.err;
}

TEST_P(DocumentScenario, SamplesLoadByDoubleClickAndByTypedName) {
    const std::string house = scenario::Sample("house.ico"), smile = scenario::Sample("smile.ico");
    run.WriteFile("house.ico", house);
    run.WriteFile("smile.ico", smile);
    // The list: house.ico on line 0, smile.ico on line 1.
    const RunResult r = run.Run(at.Load() + at.ListLine(0) + at.ListLine(0) + "wait 1\nshot house.png\n" +
                                LoadByName("smile.ico") + "shot smile.png\n");
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    struct Case {
        const char* shot;
        const std::string& file;
        const char* name;
        const char* size;
    };
    const Case cases[] = {{"house.png", house, "HOUSE.ICO", "Icon size : 24x24"},
                          {"smile.png", smile, "SMILE.ICO", "Icon size : 16x16"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        const Picture p = run.Shot(c.shot);
        EXPECT_EQ(at.CanvasDiffers(p, Document::Of(c.file), 15), "");
        EXPECT_TRUE(PanelName(p, c.name));
        EXPECT_TRUE(ShowsText(p, at.fh, Places::PANEL_TEXT_X, at.SizeY(), c.size, 0, 15));
        // The load box is gone: its frame's left side no longer shows.
        EXPECT_NE(p.At(170, at.LoadY() + 14 * at.fh - 10), Colour(0));
    }
}

TEST_P(DocumentScenario, AFailedSaveKeepsTheOldFileAndTheBoxOpen) {
    const std::string smile = scenario::Sample("smile.ico");
    run.WriteFile("smile.ico", smile);
    const std::string old = "OLD ICON " + std::string(200, 'o');
    run.WriteFile("ro.ico", old);
    std::filesystem::permissions(run.Dir() + "/ro.ico", std::filesystem::perms::owner_read);
    run.MakeDir("dir.ico");
    // A read-only file, then (typed over the marked name) a directory.
    const RunResult r = run.Run(LoadByName("smile.ico") + SaveAsName(9, "ro") + "shot ro.png\nkey Enter\n" +
                                "shot ro_back.png\n" + Places::Type("dir") + at.SaveOk() +
                                "shot dir.png\nkey Enter\nshot dir_back.png\n" + at.SaveCancel() +
                                "key Esc\nshot closed.png\n");
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    for (const char* target : {"ro", "dir"}) {
        SCOPED_TRACE(target);
        EXPECT_TRUE(at.BoxShows(run.Shot(std::string(target) + ".png"), {"        Save File Error"}));
        // The box is still there with the document's name marked for retyping.
        const Picture back = run.Shot(std::string(target) + "_back.png");
        EXPECT_TRUE(SaveField(back, "smile.ico", true));
    }
    EXPECT_EQ(run.ReadFile("ro.ico"), old);
    EXPECT_TRUE(std::filesystem::is_directory(run.Dir() + "/dir.ico"));
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
    const Picture closed = run.Shot("closed.png");
    EXPECT_EQ(at.CanvasDiffers(closed, Document::Of(smile), 15), "");
}

// A file whose host name is not its DOS name (a long name listed under its
// alias, a name in mixed case) is saved back under its host name.
TEST_P(DocumentScenario, SavingAFileBackKeepsItsHostName) {
    const std::string house = scenario::Sample("house.ico"), smile = scenario::Sample("smile.ico");
    run.WriteFile("House.ICO", house);
    run.WriteFile("my long name.ico", smile);
    Document h = Document::Of(house), s = Document::Of(smile);
    h.Set(0, 0, !h.Pixel(0, 0));
    s.Set(0, 0, !s.Pixel(0, 0));
    const auto toggle = [&](const Document& before, const Document& after) {
        return std::string(after.Pixel(0, 0) ? "click " : "rclick ") + at.AtCell(before, 0, 0) + "\n";
    };
    // The list: house.ico, then mylong~1.ico.
    const RunResult r = run.Run(at.Load() + at.ListLine(0) + at.ListLine(0) + "wait 1\n" + toggle(h, h) +
                                at.SaveAs() + at.SaveOk() + at.Load() + at.ListLine(1) + at.ListLine(1) +
                                "wait 1\n" + toggle(s, s) + at.SaveAs() + "shot save_as.png\n" + at.SaveOk());
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_TRUE(SaveField(run.Shot("save_as.png"), "mylong~1.ico", false));
    EXPECT_EQ(run.ReadFile("House.ICO"), h.File());
    EXPECT_EQ(run.ReadFile("my long name.ico"), s.File());
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(run.Dir()))
        if (e.path().extension() != ".png") names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"House.ICO", "my long name.ico"}));
}

// A typed name is split as DOS splits it in every box, the same way:
// leading blanks go, a name past 8.3 is cut to its first 8 and 3. The load
// box opens longname.ico for "  longnamexyz.ico", Save As writes
// copyfile.ico for "  copyfilexyz.icoxyz", New names "  newnamexyz" NEWNAMEX.ICO.
TEST_P(DocumentScenario, EveryBoxSplitsATypedNameAsDosDoes) {
    const std::string smile = scenario::Sample("smile.ico");
    run.WriteFile("longname.ico", smile);
    const RunResult r = run.Run(LoadByName("  longnamexyz.ico") + "shot load.png\n" +
                                SaveAsName(12, "  copyfilexyz.icoxyz") + at.New() +
                                Places::Type("  newnamexyz") + at.NewOk() + "shot new.png\n");
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const Picture load = run.Shot("load.png");
    EXPECT_TRUE(PanelName(load, "LONGNAME.ICO"));
    EXPECT_EQ(at.CanvasDiffers(load, Document::Of(smile), 15), "");
    EXPECT_EQ(run.ReadFile("copyfile.ico"), smile);
    EXPECT_TRUE(PanelName(run.Shot("new.png"), "NEWNAMEX.ICO"));
}

// Each message of loading, saving and New, reached through the box or
// dialog that leads to it, and what is on the screen once it is answered.
TEST_P(DocumentScenario, EveryMessageIsShownByTheBoxThatLedToIt) {
    const std::string smile = scenario::Sample("smile.ico");
    const std::vector<std::string> reserved = {"     This  reserved  DOS  name", "          is not allowed."};
    const std::vector<std::string> bad_name = {"      Define file name correct"};
    const auto canvas_kept = [&](const Picture& p) { return at.CanvasDiffers(p, Document::Of(smile), 15); };
    const auto save_box_kept = [&](const Picture& p) {
        return SaveField(p, "smile.ico", true) ? "" : std::string("the save box with smile.ico marked");
    };
    const auto new_dialog_kept = [&](const Picture& p) {
        return ShowsText(p, at.fh, Places::NEW_FIELD_X, at.NewFieldY(), "*.ico", 15, 7)
                   ? ""
                   : std::string("the New dialog with *.ico marked");
    };
    // (The caret stands in the empty field's first column.)
    const auto empty_save_box = [&](const Picture& p) {
        return ShowsText(p, at.fh, 194, at.SaveY() + at.fh / 2, "Save file as : C:\\", 0, 7) &&
                       ShowsText(p, at.fh, Places::SAVE_FIELD_X + 8, at.SaveFieldY(), "      ", 0, 15)
                   ? ""
                   : std::string("the save box with an empty field");
    };
    struct Case {
        const char* what;
        bool document;  // smile.ico is loaded first
        std::string script;
        std::vector<std::string> lines;
        std::function<std::string(const Picture&)> after;
    };
    const Case cases[] = {
        {"load: a file the canvas cannot show", true, LoadByName("empty.ico"), {"        Load File Error"}, canvas_kept},
        {"save: no document", false, at.SaveAs() + Places::Type("x") + at.SaveOk(),
         {"   There is no file load yet."}, empty_save_box},
        {"save: wildcards", true, SaveAsName(9, "a*"), bad_name, save_box_kept},
        {"save: no name part", true, SaveAsName(9, "c:\\"), bad_name, save_box_kept},
        {"save: a missing directory", true, SaveAsName(9, "nodir\\bell"), {"Directory nodir not found"},
         save_box_kept},
        {"save: a drive that does not exist", true, SaveAsName(9, "q:bell"), {INVALID_DRIVE_MESSAGE},
         save_box_kept},
        {"save: a reserved name", true, SaveAsName(9, "con"), reserved, save_box_kept},
        {"new: no size", false, at.New() + Places::Type("face") + at.NewOk(), {"   Please,define icon size correct"},
         new_dialog_kept},
        {"new: wildcards", true, at.New() + Places::Type("a?") + at.NewOk(), bad_name, new_dialog_kept},
        {"new: a reserved name", true, at.New() + Places::Type("aux") + at.NewOk(), reserved, new_dialog_kept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramRun one;
        one.SetEnv("PIXWRIGHT_ADAPTER", GetParam().adapter);
        one.WriteFile("smile.ico", smile);
        one.WriteFile("empty.ico", "");
        const std::string start = c.document ? LoadByName("smile.ico") : "";
        const RunResult r = one.Run(start + c.script + "shot message.png\nkey Enter\nshot after.png\n");
        ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
        EXPECT_TRUE(at.BoxShows(one.Shot("message.png"), c.lines));
        EXPECT_EQ(c.after(one.Shot("after.png")), "");
        EXPECT_EQ(r.err.find("beep"), std::string::npos) << r.err;
        EXPECT_EQ(one.ReadFile("smile.ico"), smile);
        EXPECT_FALSE(one.Exists("CON") || one.Exists("con") || one.Exists("aux.ico") || one.Exists("face.ico"));
    }
}

TEST_P(DocumentScenario, ACyrillicNameFromNewIsSavedUnderThatNameAndListedAgain) {
    Document d = Document::Blank(2, 8);
    d.Set(0, 0, true);
    d.Set(15, 7, true);
    const RunResult r = run.Run(at.New() + Places::Type("ёжик") + at.WidthUp(2) + at.HeightUp(8) + at.NewOk() +
                                "click " + at.AtCell(d, 0, 0) + "\nclick " + at.AtCell(d, 15, 7) + "\n" +
                                "shot made.png\n" + at.SaveAs() + "shot save_as.png\n" + at.SaveOk() + at.Load() +
                                "shot listed.png\n" + at.ListLine(0) + at.ListLine(0) + "wait 1\nshot loaded.png\n");
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    // On the host: that name in UTF-8, and no other.
    EXPECT_EQ(run.ReadFile(HEDGEHOG_UTF8 + ".ico"), d.File());
    std::vector<std::string> icons;
    for (const auto& e : std::filesystem::directory_iterator(run.Dir()))
        if (e.path().extension() != ".png") icons.push_back(e.path().filename().string());
    EXPECT_EQ(icons, std::vector<std::string>{HEDGEHOG_UTF8 + ".ico"});

    const Picture made = run.Shot("made.png");
    EXPECT_EQ(at.CanvasDiffers(made, d, 15), "");
    EXPECT_TRUE(PanelName(made, HEDGEHOG_866_CAPITALS + ".ICO"));
    EXPECT_TRUE(SaveField(run.Shot("save_as.png"), HEDGEHOG_866 + ".ico", false));
    // Listed under the same name, and loaded from the list.
    EXPECT_TRUE(ShowsText(run.Shot("listed.png"), at.fh, Places::LIST_X, at.ListY(0), HEDGEHOG_866 + ".ico      ", 0,
                          15));
    const Picture loaded = run.Shot("loaded.png");
    EXPECT_EQ(at.CanvasDiffers(loaded, d, 15), "");
    EXPECT_TRUE(PanelName(loaded, HEDGEHOG_866_CAPITALS + ".ICO"));
    EXPECT_EQ(r.err.find("beep"), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Screens, DocumentScenario, ::testing::ValuesIn(scenario::SCREENS), scenario::ScreenName);

}  // namespace
