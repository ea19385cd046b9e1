// Bool boxes and choice groups.
//
// Sections: state; icons; shared drawing; bool boxes; choice groups; focus
// scans.
#include "controls/boolchoice.h"

#include <cstring>

#include "core/dispatch.h"
#include "core/frames.h"
#include "core/resources.h"
#include "core/startup.h"
#include "gfx/image.h"
#include "gfx/text.h"
#include "input/events.h"
#include "input/mouse.h"

// ---- State ---------------------------------------------------------------------

uint8_t BoolIcon[OPTION_ICON_BYTES];
// These icons are filled by LoadControlIcons and must be loaded before any control is drawn.
uint8_t ABoolIcon[OPTION_ICON_BYTES];
uint8_t ChoiceIcon[OPTION_ICON_BYTES];
uint8_t AChoiceIcon[OPTION_ICON_BYTES];

int16_t iBoolValue[MAX_BOOL_NUM];
Rect BoolRect[MAX_BOOL_NUM];
const char* BoolText[MAX_BOOL_NUM];
int16_t iBoolTextX[MAX_BOOL_NUM];
int16_t iBoolTextY[MAX_BOOL_NUM];
OptionCallback BoolCallback[MAX_BOOL_NUM];
// Only this table is kept per level. A slot defined on a second level overwrites the shared rect,
// text and callback of the same slot on the first level.
int16_t iBoolDefined[MAX_LEVEL_NUM][MAX_BOOL_NUM];
int16_t iCurBool = 0;
int16_t iBoolFocus = -1;

// There are three entries, one per group, matching MAX_CHOICE_GROUP.
int16_t iChoiceSelected[MAX_CHOICE_GROUP] = {CHOICE_NONE, CHOICE_NONE, CHOICE_NONE};
int16_t iChoiceFocus[MAX_CHOICE_GROUP] = {-1, -1, -1};
Rect ChoiceRect[MAX_CHOICE_GROUP][MAX_CHOICE_NUM];
const char* ChoiceText[MAX_CHOICE_GROUP][MAX_CHOICE_NUM];
int16_t iChoiceTextX[MAX_CHOICE_GROUP][MAX_CHOICE_NUM];
int16_t iChoiceTextY[MAX_CHOICE_GROUP][MAX_CHOICE_NUM];
OptionCallback ChoiceCallback[MAX_CHOICE_GROUP][MAX_CHOICE_NUM];
int16_t iChoiceDefined[MAX_LEVEL_NUM][MAX_CHOICE_GROUP][MAX_CHOICE_NUM];
int16_t iCurChoiceGroup = 0;
int16_t iCurChoice = 0;
// The value stays -2 until a choice scan finds an item.
int16_t iFoundGroup = -2;

// This restores the start-up values of the counters, focus and selections. The per-level defined
// flags and the stored rects and texts are left as they are.
void ResetBoolChoiceState() {
    iCurBool = 0;
    iBoolFocus = -1;
    for (int16_t& selected : iChoiceSelected) selected = CHOICE_NONE;
    for (int16_t& focus : iChoiceFocus) focus = -1;
    iCurChoiceGroup = 0;
    iCurChoice = 0;
    iFoundGroup = -2;
}

namespace {

constexpr uint8_t OPTION_INK = 0;
constexpr uint8_t OPTION_PAPER = 7;
// The focus frame around a label of n characters at (x, y):
// (x - 5, y - 2)..(x + 8n + 5, y + 16).
constexpr int16_t FRAME_LEFT = 5, FRAME_TOP = 2, FRAME_RIGHT = 5, FRAME_BOTTOM = 16;

// Each entry pairs a resource file with the buffer it is read into.
struct IconFile {
    const char* name;
    uint8_t* slot;
};
// In the order they are read; the loader stops at the first that fails.
constexpr IconFile CONTROL_ICON_FILES[] = {
    {"bool.icn", BoolIcon},
    {"abool.icn", ABoolIcon},
    {"choice.icn", ChoiceIcon},
    {"achoice.icn", AChoiceIcon},
};

// ---- Shared drawing --------------------------------------------------------------------

int16_t LabelChars(const char* text) { return static_cast<int16_t>(std::strlen(text)); }

// Labels sit dy = (14 - fh) / 2 below the icon's top (truncated toward zero:
// -1 with the 16-line font), which centres them on the icon.
int16_t LabelDy() {
    return static_cast<int16_t>((OPTION_ICON_HEIGHT - iSystemFontHeight) / 2);
}

// The mouse is hidden during drawing so the cursor is not drawn into or over the icon. The colours
// are set on every call because other drawing may have changed them.
void DrawIcon(const uint8_t* icon, int16_t x, int16_t y) {
    MouseHide();
    SetTextColors(OPTION_INK, OPTION_PAPER);
    DrawMonoImage(icon, x, y, OPTION_ICON_WIDTH, OPTION_ICON_HEIGHT);
    MouseShow();
}

// Draws the control's icon and label and returns its hit area.
Rect DrawOption(const uint8_t* icon, int16_t x, int16_t y, const char* text) {
    MouseHide();
    DrawIcon(icon, x, y);
    Rect r;
    // The hit area spans the icon and the label. For example, "Grid" at x = 100 gives 100..100 +
    // 32 + 32 = 164, and y..y + 14.
    SetRect(x, y, static_cast<int16_t>(x + 8 * LabelChars(text) + OPTION_LABEL_DX),
            static_cast<int16_t>(y + OPTION_ICON_HEIGHT), &r);
    SetTextColors(OPTION_INK, OPTION_PAPER);
    DrawText(text, static_cast<int16_t>(x + OPTION_LABEL_DX), static_cast<int16_t>(y + LabelDy()));
    MouseShow();
    return r;
}

// Drawn twice on the same label it removes itself (exclusive-or).
void DrawLabelFrame(const char* text, int16_t x, int16_t y) {
    MouseHide();
    // For a label "Grid" at (132, 40), the frame runs from (127, 38) to (132 + 32 + 5, 56) = (169,
    // 56).
    DrawFocusFrame(static_cast<int16_t>(x - FRAME_LEFT), static_cast<int16_t>(y - FRAME_TOP),
                   static_cast<int16_t>(x + 8 * LabelChars(text) + FRAME_RIGHT),
                   static_cast<int16_t>(y + FRAME_BOTTOM));
    MouseShow();
}

// The bounds check lets a focus of -1 be passed in, and it gives false for that.
bool BoolDefinedHere(int16_t slot) {
    return slot >= 0 && slot < MAX_BOOL_NUM && iBoolDefined[iLevel][slot] == 1;
}

bool ChoiceDefinedHere(int16_t group, int16_t item) {
    return group >= 0 && group < MAX_CHOICE_GROUP && item >= 0 && item < MAX_CHOICE_NUM &&
           iChoiceDefined[iLevel][group][item] == 1;
}

}  // namespace

// ---- Icons ---------------------------------------------------------------------------

int16_t LoadControlIcons() {
    for (const IconFile& file : CONTROL_ICON_FILES)
        if (!ReadResourceFile(file.name, file.slot, ICON_FILE_START, OPTION_ICON_BYTES)) return 0;
    return 1;
}

// ---- Bool boxes ---------------------------------------------------------------------------

void DefineBool(int16_t x, int16_t y, const char* text, OptionCallback callback) {
    // iCurBool is not advanced here, so the caller must set it before each definition.
    const int16_t i = iCurBool;
    BoolRect[i] = DrawOption(BoolIcon, x, y, text);
    iBoolValue[i] = 0;
    iBoolDefined[iLevel][i] = 1;
    BoolText[i] = text;
    iBoolTextX[i] = static_cast<int16_t>(x + OPTION_LABEL_DX);
    iBoolTextY[i] = y;
    BoolCallback[i] = callback;
    // The callback receives 0, the new box's value.
    if (callback) callback(0);
}

void ToggleBool(int16_t slot) {
    if (slot < 0 || slot >= MAX_BOOL_NUM) return;
    // A value of 1 becomes 0, and any other value becomes 1.
    iBoolValue[slot] = iBoolValue[slot] == 1 ? 0 : 1;
    // The rect's top-left corner is where the icon was drawn.
    DrawIcon(iBoolValue[slot] ? ABoolIcon : BoolIcon, BoolRect[slot].x1, BoolRect[slot].y1);
    if (BoolCallback[slot]) BoolCallback[slot](iBoolValue[slot]);
}

void ToggleFocusedBool() {
    if (iBoolFocus >= 0) ToggleBool(iBoolFocus);
}

void FocusBool(int16_t slot) {
    const int16_t old = iBoolFocus;
    // The old frame is drawn again to erase it by exclusive-or, and this happens before any
    // change. FocusBool(2) with focus 2 erases the frame and leaves the focus at -1.
    if (old >= 0) DrawLabelFrame(BoolText[old], iBoolTextX[old], iBoolTextY[old]);
    if (slot == old) {
        iBoolFocus = -1;
        return;
    }
    iBoolFocus = slot;
    if (slot >= 0) DrawLabelFrame(BoolText[slot], iBoolTextX[slot], iBoolTextY[slot]);
}

int16_t BoolEvent() {
    // A press only moves the focus, through SetFocus. The value changes on the matching release,
    // so a press that is dragged off the box changes nothing.
    if (IsLeftPressed(0)) {
        for (int16_t slot = 0; slot < MAX_BOOL_NUM; ++slot) {
            if (BoolDefinedHere(slot) && PointInRect(&BoolRect[slot])) {
                if (slot != iBoolFocus) {
                    MouseHide();
                    SetFocus(FOCUS_BOOL, 0, slot);
                    MouseShow();
                }
                // The event counts as handled even when the box already had the focus.
                return 1;
            }
        }
    } else if (IsLeftReleased(0) && BoolDefinedHere(iBoolFocus) &&
               PointInRect(&BoolRect[iBoolFocus])) {
        // The press focused the box; the release inside it toggles.
        MouseHide();
        ToggleBool(iBoolFocus);
        MouseShow();
        return 1;
    }
    // Returning 0 leaves the event to other controls.
    return 0;
}

void ResetBoolLevel() {
    // Only the current level's flags are cleared. Values, rects and texts stay in their shared
    // slots.
    for (int16_t slot = 0; slot < MAX_BOOL_NUM; ++slot) iBoolDefined[iLevel][slot] = 0;
    iBoolFocus = -1;
}

// ---- Choice groups ---------------------------------------------------------------------------

void DefineChoice(int16_t x, int16_t y, const char* text, OptionCallback callback) {
    const int16_t g = iCurChoiceGroup, j = iCurChoice;
    // Drawn unselected even when it is the group's selected item: the caller
    // shows the selection afterwards with SelectChoice.
    ChoiceRect[g][j] = DrawOption(ChoiceIcon, x, y, text);
    iChoiceDefined[iLevel][g][j] = 1;
    ChoiceText[g][j] = text;
    iChoiceTextX[g][j] = static_cast<int16_t>(x + OPTION_LABEL_DX);
    iChoiceTextY[g][j] = y;
    ChoiceCallback[g][j] = callback;
    // The callback receives the group's current selection, not this item's number.
    if (callback) callback(iChoiceSelected[g]);
}

void ClearChoice(int16_t group) {
    const int16_t j = iChoiceSelected[group];
    // With nothing selected (a negative value) nothing is drawn and no callback is called.
    if (j < 0) return;
    DrawIcon(ChoiceIcon, ChoiceRect[group][j].x1, ChoiceRect[group][j].y1);
    iChoiceSelected[group] = CHOICE_NONE;
    // The callback of the item that was selected, not of any new one, sees CHOICE_NONE.
    if (ChoiceCallback[group][j]) ChoiceCallback[group][j](CHOICE_NONE);
}

void SelectChoice(int16_t group, int16_t item) {
    ClearChoice(group);
    // A negative item is stored as given. After ClearChoice has set -2, an item of -1 leaves the
    // selection at -1 with no icon drawn and no further callback.
    iChoiceSelected[group] = item;
    if (item < 0) return;
    DrawIcon(AChoiceIcon, ChoiceRect[group][item].x1, ChoiceRect[group][item].y1);
    if (ChoiceCallback[group][item]) ChoiceCallback[group][item](item);
}

void ToggleFocusedChoice() {
    const int16_t g = iCurChoiceGroup;
    const int16_t j = iChoiceFocus[g];
    if (j < 0) return;
    // Unlike a mouse click, this clears through ClearChoice alone, so the selection ends at
    // CHOICE_NONE (-2) rather than -1.
    if (j == iChoiceSelected[g])
        ClearChoice(g);
    else
        SelectChoice(g, j);
}

void FocusChoice(int16_t group, int16_t item) {
    const int16_t g = iCurChoiceGroup;
    const int16_t old = iChoiceFocus[g];
    // The frame erased is the one in the current group, not in `group`. This is what lets the
    // focus move between groups.
    if (old >= 0) DrawLabelFrame(ChoiceText[g][old], iChoiceTextX[g][old], iChoiceTextY[g][old]);
    // The item the group that was left had keeps its number; only its frame
    // is gone.
    iCurChoiceGroup = group;
    iChoiceFocus[group] = item;
    if (item >= 0)
        DrawLabelFrame(ChoiceText[group][item], iChoiceTextX[group][item],
                       iChoiceTextY[group][item]);
}

int16_t ChoiceEvent() {
    if (IsLeftPressed(0)) {
        // Groups and then items are scanned in order, and the first hit area containing the
        // pointer wins.
        for (int16_t g = 0; g < MAX_CHOICE_GROUP; ++g) {
            for (int16_t j = 0; j < MAX_CHOICE_NUM; ++j) {
                if (!ChoiceDefinedHere(g, j) || !PointInRect(&ChoiceRect[g][j])) continue;
                if (iChoiceFocus[g] != j) {
                    MouseHide();
                    SetFocus(FOCUS_CHOICE, g, j);
                    MouseShow();
                }
                return 1;
            }
        }
        return 0;
    }
    if (IsLeftReleased(0)) {
        const int16_t g = iCurChoiceGroup;
        // A release acts only on the focused item of the current group, and only when the pointer
        // is still inside that item.
        if (g < 0 || g >= MAX_CHOICE_GROUP) return 0;
        const int16_t j = iChoiceFocus[g];
        if (!ChoiceDefinedHere(g, j) || !PointInRect(&ChoiceRect[g][j])) return 0;
        MouseHide();
        // A click on the selected item clears the group: its callback sees
        // -2 and the selection becomes -1.
        SelectChoice(g, j == iChoiceSelected[g] ? CHOICE_CLICKED_OFF : j);
        MouseShow();
        return 1;
    }
    return 0;
}

void ResetChoiceLevel() {
    for (int16_t g = 0; g < MAX_CHOICE_GROUP; ++g) {
        for (int16_t j = 0; j < MAX_CHOICE_NUM; ++j) iChoiceDefined[iLevel][g][j] = 0;
        // Selections and focus are cleared in every group, but iCurChoiceGroup keeps its value.
        iChoiceSelected[g] = CHOICE_NONE;
        iChoiceFocus[g] = -1;
    }
}

// ---- Focus scans -----------------------------------------------------------------------------------

int16_t NextBool(int16_t slot) {
    // Starting at slot + 1 means a slot of -1 scans from 0.
    for (int16_t i = static_cast<int16_t>(slot + 1); i < MAX_BOOL_NUM; ++i)
        if (BoolDefinedHere(i)) return i;
    return -2;
}

int16_t PrevBool(int16_t slot) {
    for (int16_t i = static_cast<int16_t>(slot - 1); i >= 0; --i)
        if (BoolDefinedHere(i)) return i;
    return -2;
}

int16_t NextChoice(int16_t group, int16_t item) {
    for (int16_t g = group < 0 ? 0 : group; g < MAX_CHOICE_GROUP; ++g) {
        // Within the starting group after `item`, in every later one from 0.
        const int16_t from = g == group ? static_cast<int16_t>(item + 1) : 0;
        // A negative item is clamped, so group 0 with item -1 starts at item 0.
        for (int16_t j = from < 0 ? 0 : from; j < MAX_CHOICE_NUM; ++j) {
            if (ChoiceDefinedHere(g, j)) {
                iFoundGroup = g;
                return j;
            }
        }
    }
    return -2;
}

int16_t PrevChoice(int16_t group, int16_t item) {
    // A group past the last one starts at group 2. Because that group is not `group`, it is
    // scanned from item 9.
    for (int16_t g = group >= MAX_CHOICE_GROUP ? MAX_CHOICE_GROUP - 1 : group; g >= 0; --g) {
        // Within the starting group before `item`, in every earlier one from 9.
        const int16_t from =
            g == group ? static_cast<int16_t>(item - 1) : static_cast<int16_t>(MAX_CHOICE_NUM - 1);
        // An item of 10 or more is clamped to 9 within the starting group.
        for (int16_t j = from >= MAX_CHOICE_NUM ? MAX_CHOICE_NUM - 1 : from; j >= 0; --j) {
            if (ChoiceDefinedHere(g, j)) {
                iFoundGroup = g;
                return j;
            }
        }
    }
    return -2;
}
