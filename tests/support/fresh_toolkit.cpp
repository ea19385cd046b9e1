// The one reset of the toolkit for in-process tests (tests/support/fresh_toolkit.h).
#include "tests/support/fresh_toolkit.h"

#include "controls/boolchoice.h"
#include "controls/caret.h"
#include "controls/inputstring.h"
#include "controls/topmenu.h"
#include "core/levels.h"
#include "core/resources.h"
#include "core/startup.h"
#include "files/dosfile.h"
#include "files/scrollbar.h"
#include "files/scrolllist.h"
#include "files/selector.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/text.h"
#include "input/events.h"
#include "input/hooks.h"

namespace test {

// Every module's state goes back to its start value first; only then are the levels and the path
// reset and the pointer set to the standard cursor.
void ResetToolkitState() {
    ResetEventState();
    ResetCaretState();
    ResetInputStringState();
    ResetBoolChoiceState();
    ResetTopMenuState();
    ResetSavedAreas();
    ResetDosFileState();
    ResetScrollBarState();
    ResetScrollListState();
    ResetSelectorState();
    ResetLevels();
    ResetPath();
    pStdCursor = &StdCursor;
}

// The font width is 8 on both screens; the font height and the last row come from the screen, 16
// and 479 on VGA, 14 and 349 on EGA.
void FreshScreen(const Screen& s) {
    SetGraphicsMode(s.mode);
    SetFillMode(0);
    SetRasterOp(RASTER_REPLACE);
    SetFont(GetRomFont(s.font));
    SetFontMetrics(s.fh, 0, s.fh);
    iSystemFontHeight = s.fh;
    iSystemFontWidth = 8;
    iMaxY = s.max_y;
}

void FreshToolkit() {
    ResetToolkitState();
    InstallInput();
}

// The screen is set up before the state reset and the input hooks.
void FreshToolkit(const Screen& s) {
    FreshScreen(s);
    FreshToolkit();
}

}  // namespace test
