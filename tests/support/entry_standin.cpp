// A stand-in for the application the toolkit is built for: the five entry
// points of app/entry.h, each doing the least a program could, and the
// button texts with the toolkit's own two labels and plain ones for the
// rest, so that the toolkit's tests link and run without the editor.
#include "app/entry.h"

#include "controls/msgbox.h"
#include "controls/topmenu.h"
#include "input/events.h"

// Labels 2 and on are the application's: a menu bar of three and the rows
// under them, for tests that want a menu bar on level 0.
const char* ButtonTexts[BUTTON_TEXT_NUM] = {TM_OK_TEXT, TM_CANCEL_TEXT, " One ",  " Two ",
                                            " Three ",  " Four ",       " Five ", " Six ",
                                            " Seven ",  " Eight ",      " Nine "};

// No desktop and no menu bar: a test defines what it needs itself.
void UserStart() {}

// Every command gives its level back at once.
void UserCommand() { PopPath(); }

// Nothing lies under the controls.
int16_t CanvasEvent() { return 0; }

// The window's close button asks, as a program would.
void AskExit() {
    if (iLevel >= MAX_LEVEL_NUM - 1) return;
    if (AskBox("Exit ?")) StopMainLoop();
}

// Every file is taken.
int16_t LoadIcon(const char*) { return 1; }
