// The Options dialog: the grid, the colour of clear pixels and the pen size.
#include "app/options.h"

#include "app/canvas.h"
#include "app/commands.h"
#include "controls/boolchoice.h"
#include "controls/topmenu.h"
#include "core/dispatch.h"
#include "core/int16.h"
#include "core/levels.h"
#include "core/startup.h"
#include "gfx/text.h"
#include "input/mouse.h"

namespace {

// These two arrays go together by index: choice i of group 0 means colour BACK_COLORS[i], so
// choice 1 gives 7.
constexpr const char* BACK_TEXTS[] = {" White ", " Light Gray ", " Light Blue "};
constexpr int16_t BACK_COLORS[] = {15, 7, 9};
// Likewise PEN_TEXTS[i] goes with PEN_SIZES[i]; choice 2 gives a pen of 5.
constexpr const char* PEN_TEXTS[] = {"Tiny ( 1x1 )", "Small ( 3x3 )", "Medium ( 5x5 )", "Large ( 7x7 )"};
constexpr int16_t PEN_SIZES[] = {1, 3, 5, 7};
constexpr int16_t OPTIONS_WIDTH = 430, OPTIONS_HALF = 215;

// Gives -1 when the value is in none of the entries, for example a pen size of 2.
template <size_t N>
int16_t IndexOf(const int16_t (&values)[N], int16_t value) {
    for (size_t i = 0; i < N; ++i)
        if (values[i] == value) return static_cast<int16_t>(i);
    return -1;
}

}  // namespace

// Returns 0 before drawing anything when the screen under the box cannot be saved.
int16_t OptionsDialog(int16_t a, int16_t b) {
    const int16_t h = iSystemFontHeight, c8 = iSystemFontWidth;
    const int16_t right = I16(a + OPTIONS_WIDTH), mid = I16(a + OPTIONS_HALF);
    const int16_t bottom = I16(b + 12 * h);
    SetRect(a, b, right, bottom, &LevelBox[iLevel]);
    if (!SaveLevelArea(&LevelBox[iLevel])) return 0;
    MouseHide();
    DrawPanel(a, b, right, bottom);

    // Grid.
    DrawGroupFrame(I16(a + 3 * c8), I16(b + 3 * h / 4), I16(mid - 3 * c8 / 2), I16(b + 2 * h + h + 3));
    DrawRaisedFrame(I16(a + 4 * c8), I16(b + 5 * h / 4), I16(mid - 3 * c8 / 2 - c8), I16(b + 6 * h / 4 + h + 3));
    iCurBool = 0;
    DefineBool(I16(a + 6 * c8), I16(b + 6 * h / 4), " Grid ", nullptr);
    // The check box is toggled only when its value differs from iGrid, so it opens showing the
    // current grid setting.
    if (iBoolValue[0] != iGrid) ToggleBool(0);

    // Background.
    const int16_t group_bottom = I16(bottom - (h + 3) - 6 * h / 4);
    const int16_t sunken_bottom = I16(bottom - (h + 3) - 8 * h / 4);
    DrawGroupFrame(I16(a + 3 * c8), I16(b + 11 * h / 4 + h + 3), I16(mid - 3 * c8 / 2), group_bottom);
    SetTextColors(0, 7);
    DrawText("BackGround", I16(a + 8 * c8), I16(b + 9 * h / 4 + h + 3));
    DrawSunkenFrame(I16(a + 4 * c8), I16(b + 13 * h / 4 + h + 3), I16(mid - 3 * c8 / 2 - c8), sunken_bottom);
    // OptionsOk reads iChoiceSelected[0] for this group and iChoiceSelected[1] for the pen group,
    // so these group numbers must stay as they are.
    iCurChoiceGroup = 0;
    for (int16_t i = 0; i < 3; ++i) {
        iCurChoice = i;
        DefineChoice(I16(a + 5 * c8), I16(b + 15 * h / 4 + h + 3 + i * (h + 3)), BACK_TEXTS[i], nullptr);
    }
    SelectChoice(0, IndexOf(BACK_COLORS, iBackColor));

    // Pen size.
    DrawGroupFrame(I16(mid + 3 * c8 / 2), I16(b + 3 * h / 4), I16(right - 3 * c8), group_bottom);
    SetTextColors(0, 7);
    DrawText("Pen Size", I16(mid + 8 * c8), I16(b + h / 4));
    DrawSunkenFrame(I16(mid + 3 * c8 / 2 + c8), I16(b + 5 * h / 4), I16(right - 4 * c8), sunken_bottom);
    iCurChoiceGroup = 1;
    for (int16_t i = 0; i < 4; ++i) {
        iCurChoice = i;
        DefineChoice(I16(mid + 3 * c8 / 2 + 2 * c8), I16(b + 11 * h / 4 + i * (h + 3)), PEN_TEXTS[i], nullptr);
    }
    SelectChoice(1, IndexOf(PEN_SIZES, iPenSize));

    DefineOkCancelButtons(I16(bottom - (h + 3) - (h + 3) / 2), TM_MENU);
    SetFocus(FOCUS_TM, 0, 0);
    MouseShow();
    return 1;
}

// A selection outside its array's range, such as -1, leaves that setting as it was. The canvas is
// redrawn only when a document is loaded.
void OptionsOk() {
    iGrid = iBoolValue[0];
    if (iChoiceSelected[0] >= 0 && iChoiceSelected[0] < 3) iBackColor = BACK_COLORS[iChoiceSelected[0]];
    if (iChoiceSelected[1] >= 0 && iChoiceSelected[1] < 4) iPenSize = PEN_SIZES[iChoiceSelected[1]];
    PopPath();
    CloseAllLevels();
    if (iIconLoaded) DrawCanvas();
}
