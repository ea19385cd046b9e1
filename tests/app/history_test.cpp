// Undo and redo on both screens, through the input ring: sequences of
// strokes, Clear, New, Load, Save, Ctrl-Z, Alt-Backspace and Ctrl-Y, each
// checked for the whole document (name, size, rows, the bytes after the rows),
// the canvas and the info panel as a fresh drawing shows them, the window's
// title and the beeps; and the history's depth.
#include "tests/app/app_fixture.h"

#include <sstream>

#include "app/history.h"
#include "machine/multiplex.h"

namespace {

using apptest::AppTest;

// Each test starts with a.ico loaded, so that load is the first step in the history: undoing twice
// beeps, and one stroke makes UndoCount 2.
class HistoryTest : public AppTest {
protected:
    // a.ico: 8 x 2 with a note after its rows; b.ico: 16 x 1.
    const std::string a_ = Bytes({1, 2, 0, 0, 'x', 'y'});
    // One row of two bytes, so 16 pixels wide, with nothing after its row; the Load cases can tell
    // its document from a.ico's by size and by the missing note.
    const std::string b_ = Bytes({2, 1, 0xF0, 0x0F});

    // The desktop is captured before any icon is loaded, so the no-document case can compare the
    // whole working area against it.
    void SetUp() override {
        AppTest::SetUp();
        desktop_ = Screen();
        c_.Put("a.ico", a_);
        c_.Put("b.ico", b_);
        ASSERT_EQ(LoadIcon("a.ico"), 1);
    }

    // The middle of cell column x, half a cell right of the cell's left edge; with a cell width of
    // 8, column 1 is CANVAS_X + 12.
    int16_t X(int x) const { return static_cast<int16_t>(CANVAS_X + x * iCellWidth + iCellWidth / 2); }
    // One pixel below the top row of cell row y, with the canvas starting at 3 * h(), so the press
    // lands inside the cell even on the last row.
    int16_t Y(int y) const { return static_cast<int16_t>(3 * h() + y * iCellHeight + 1); }
    // Moves there with no button, then presses and releases: the left button uses masks 2 and 4
    // with button state 1, the right uses 8 and 16 with state 2. Each call is a whole stroke, so a
    // draw or an erase is one history step.
    void Press(int x, int y, bool left) {
        Mouse(1, 0, X(x), Y(y));
        Mouse(left ? 2 : 8, left ? 1 : 2, X(x), Y(y));
        Mouse(left ? 4 : 16, 0, X(x), Y(y));
    }
    // The screen below the menu bar and above the banner.
    std::vector<uint8_t> Screen() const {
        std::vector<uint8_t> p;
        // Rows 2 * h() up to iMaxY - h(), all 640 columns, one byte per pixel in row order; the
        // no-document check relies on this order to turn an index back into a position.
        for (int y = 2 * h(); y < iMaxY - h(); ++y)
            for (int x = 0; x < 640; ++x) p.push_back(Pixel(x, y));
        return p;
    }
    static std::string Title() {
        // An empty title string is compared as the bare program name, which is what the cases
        // without a document expect.
        const char* t = machine::multiplex::CurrentTitle();
        return t[0] ? t : "Pixwright";
    }

    // One step of a sequence.
    void Do(const std::string& op) {
        // An unknown step name fails the test; FAIL() returns only from Do, so the loop runs the
        // case's remaining steps and checks.
        if (op == "draw0") Press(0, 0, true);
        else if (op == "draw1") Press(1, 0, true);
        else if (op == "erase0") Press(0, 0, false);
        else if (op == "clear") {
            // Clear goes through the menus: the middle of the second top-level item opens a menu
            // at level 1, and the first item of that menu is clicked, which closes it again.
            const Rect& edit = TMRect[0][1];
            Click(static_cast<int16_t>((edit.x1 + edit.x2) / 2), static_cast<int16_t>((edit.y1 + edit.y2) / 2));
            const Rect& clear = TMRect[1][0];
            Click(static_cast<int16_t>((clear.x1 + clear.x2) / 2), static_cast<int16_t>((clear.y1 + clear.y2) / 2));
        } else if (op == "new") {
            // The name "new" becomes new.ico; the document is 2 bytes wide and 3 rows, so it has 2
            // + 6 bytes. DrawCanvas shows it before the next step.
            NameField("new");
            ASSERT_EQ(CreateNewIcon(2, 3), 1);
            DrawCanvas();
        } else if (op == "loadb") {
            ASSERT_EQ(LoadIcon("b.ico"), 1);
        } else if (op == "save") {
            // Saving writes over the stored a.ico, so the case loop puts the original back before
            // each case.
            NameField("a.ico");
            ASSERT_EQ(SaveIcon(), 1);
        } else if (op == "C-z") Key(KEY_CTRL_Z);
        else if (op == "A-BS") Key(KEY_ALT_BACKSPACE);
        else if (op == "C-y") Key(KEY_CTRL_Y);
        else FAIL() << "no such step " << op;
    }

    // The screen with no document loaded, taken once in SetUp.
    std::vector<uint8_t> desktop_;
};

TEST_P(HistoryTest, SequencesOfChangesUndosAndRedos) {
    // An empty document means none is loaded. In that case the screen must match the desktop and
    // FileName is not checked.
    struct Case {
        const char* name;
        std::vector<std::string> steps;
        std::string document;  // "" for no document
        const char* file;
        const char* title;
        int beeps;
    };
    const std::string a = a_;
    // 0x80 sets pixel 0 of row 0, the top bit of the first row byte; 0xC0 sets pixels 0 and 1, and
    // 0x40 sets pixel 1 alone. The note bytes 'x', 'y' stay in every case.
    const std::string a8 = Bytes({1, 2, 0x80, 0, 'x', 'y'});
    const std::string ac = Bytes({1, 2, 0xC0, 0, 'x', 'y'});
    const std::string a4 = Bytes({1, 2, 0x40, 0, 'x', 'y'});
    // " * " shows in the title while the document differs from its last load or save. Undoing
    // draw1 returns to the saved a8 and removes the mark; undoing past the save back to a brings
    // it back.
    const Case cases[] = {
        {"a stroke undone", {"draw0", "C-z"}, a, "a.ico", "A.ICO - Pixwright", 0},
        {"a stroke undone and redone", {"draw0", "C-z", "C-y"}, a8, "a.ico", "A.ICO * - Pixwright", 0},
        {"Alt-Backspace undoes the last stroke", {"draw0", "draw1", "A-BS"}, a8, "a.ico", "A.ICO * - Pixwright", 0},
        {"an erasing stroke is a step", {"draw0", "erase0", "C-z"}, a8, "a.ico", "A.ICO * - Pixwright", 0},
        {"Clear is one step", {"draw0", "draw1", "clear", "C-z"}, ac, "a.ico", "A.ICO * - Pixwright", 0},
        // Clear empties the rows and keeps the note after them.
        {"Clear undone and redone", {"draw0", "clear", "C-z", "C-y"}, Bytes({1, 2, 0, 0, 'x', 'y'}), "a.ico",
         "A.ICO * - Pixwright", 0},
        {"New undone brings back the name, size and the bytes after the rows", {"draw0", "new", "C-z"}, a8,
         "a.ico", "A.ICO * - Pixwright", 0},
        {"New redone", {"new", "C-z", "C-y"}, Bytes({2, 3, 0, 0, 0, 0, 0, 0}), "new.ico", "NEW.ICO * - Pixwright",
         0},
        {"Load undone", {"draw0", "loadb", "C-z"}, a8, "a.ico", "A.ICO * - Pixwright", 0},
        {"Load redone is the file, saved", {"draw0", "loadb", "C-z", "C-y"}, b_, "b.ico", "B.ICO - Pixwright", 0},
        {"a change after undo drops the redo steps", {"draw0", "C-z", "draw1", "C-y"}, a4, "a.ico",
         "A.ICO * - Pixwright", 1},
        {"a stroke that changes nothing is no step", {"draw0", "draw0", "C-z"}, a, "a.ico", "A.ICO - Pixwright", 0},
        {"undo past the first load leaves no document; nothing more to undo beeps", {"C-z", "C-z"}, "", "",
         "Pixwright", 1},
        {"the first load redone", {"C-z", "C-y"}, a, "a.ico", "A.ICO - Pixwright", 0},
        {"nothing to redo beeps", {"draw0", "C-y"}, a8, "a.ico", "A.ICO * - Pixwright", 1},
        {"saving clears the mark", {"draw0", "save"}, a8, "a.ico", "A.ICO - Pixwright", 0},
        {"undo back to the saved state clears the mark", {"draw0", "save", "draw1", "C-z"}, a8, "a.ico",
         "A.ICO - Pixwright", 0},
        {"undo before the saved state sets it again", {"draw0", "save", "C-z"}, a, "a.ico", "A.ICO * - Pixwright",
         0},
    };
    for (const Case& c : cases) {
        std::ostringstream steps;
        for (const std::string& s : c.steps) steps << s << " ";
        SCOPED_TRACE(std::string(c.name) + ": " + steps.str());
        // Every case starts from a.ico freshly loaded.
        c_.Put("a.ico", a_);
        // Each case boots again on the screen under test, so its history starts with the load
        // below.
        Boot(GetParam());
        // Only the beeps from the steps are counted, not any from booting.
        host_.beeps = 0;
        ASSERT_EQ(LoadIcon("a.ico"), 1);
        for (const std::string& s : c.steps) Do(s);
        // No sequence may leave a menu or a dialog open.
        EXPECT_EQ(iLevel, 0);
        EXPECT_EQ(host_.beeps, c.beeps);
        EXPECT_EQ(Title(), c.title);
        if (c.document.empty()) {
            EXPECT_EQ(iIconLoaded, 0);
            EXPECT_EQ(iCanvasShown, 0);
            const std::vector<uint8_t> now = Screen();
            // The bounding box of the pixels that differ from the desktop is gathered only for the
            // failure message; x2 stays -1 only when no pixel differs.
            int x1 = 640, y1 = 1000, x2 = -1, y2 = -1;
            for (size_t i = 0; i < now.size(); ++i)
                if (now[i] != desktop_[i]) {
                    // Index i is row-major over 640 columns, starting at row 2 * h(): i = 1283 is
                    // x 3, y 2 + 2 * h().
                    const int x = static_cast<int>(i % 640), y = static_cast<int>(i / 640) + 2 * h();
                    x1 = std::min(x1, x); x2 = std::max(x2, x); y1 = std::min(y1, y); y2 = std::max(y2, y);
                }
            EXPECT_EQ(x2, -1) << "the desktop differs in " << x1 << "," << y1 << " - " << x2 << "," << y2;
            continue;
        }
        // If no document is loaded, the ASSERT ends the test here, because the remaining checks
        // read the document.
        ASSERT_EQ(iIconLoaded, 1);
        EXPECT_EQ(Document(), c.document);
        EXPECT_STREQ(FileName, c.file);
        // The canvas and the info panel as drawing them afresh shows them.
        const std::vector<uint8_t> shown = Screen();
        // Redrawing from the document and comparing catches an undo or redo that changed the bytes
        // without repainting the canvas or panel, or the other way round.
        DrawCanvas();
        EXPECT_TRUE(Screen() == shown) << "the canvas or the panel is not as the document";
    }
}

TEST_P(HistoryTest, TheHistoryKeepsTheLast256Steps) {
    // 257 strokes, each changing pixel 0: the first one falls out.
    for (int i = 0; i < HISTORY_STEPS + 1; ++i) Do(i % 2 == 0 ? "draw0" : "erase0");
    // The load and stroke 0 have both dropped out; only the last HISTORY_STEPS strokes remain.
    EXPECT_EQ(UndoCount(), HISTORY_STEPS);
    for (int i = 0; i < HISTORY_STEPS; ++i) Do("C-z");
    EXPECT_EQ(host_.beeps, 0);
    // After the first stroke, not before it.
    EXPECT_EQ(Document(), Bytes({1, 2, 0x80, 0, 'x', 'y'}));
    // Nothing is left to undo, so this one beeps.
    Do("C-z");
    EXPECT_EQ(host_.beeps, 1);
    // Redoing every kept step returns to stroke 256, an even index, so pixel 0 is set.
    for (int i = 0; i < HISTORY_STEPS; ++i) Do("C-y");
    EXPECT_EQ(host_.beeps, 1);
    EXPECT_EQ(Document(), Bytes({1, 2, 0x80, 0, 'x', 'y'}));  // 257 strokes: the last one drew
    // Nothing is left to redo, so the second beep comes here.
    Do("C-y");
    EXPECT_EQ(host_.beeps, 2);
}

TEST_P(HistoryTest, KeysInAMenuAreNotTheHistorys) {
    // With a menu open at level 1, Ctrl-Z belongs to the menu: the stroke stays, and UndoCount
    // still counts the load and the stroke.
    Do("draw0");
    const Rect& edit = TMRect[0][1];
    Click(static_cast<int16_t>((edit.x1 + edit.x2) / 2), static_cast<int16_t>((edit.y1 + edit.y2) / 2));
    ASSERT_EQ(iLevel, 1);
    Key(KEY_CTRL_Z);
    EXPECT_EQ(Document(), Bytes({1, 2, 0x80, 0, 'x', 'y'}));
    EXPECT_EQ(UndoCount(), 2);
}

// Each test runs once for each entry of apptest::SCREENS and is named by apptest::ScreenName.
INSTANTIATE_TEST_SUITE_P(Screens, HistoryTest, ::testing::ValuesIn(apptest::SCREENS), apptest::ScreenName);

}  // namespace
