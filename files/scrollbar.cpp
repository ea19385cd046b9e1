// Scroll bars.
//
// Sections: state; geometry; drawing; creating and positioning; the mouse.
#include "files/scrollbar.h"

#include "core/resources.h"
#include "gfx/draw.h"
#include "gfx/image.h"
#include "gfx/text.h"
#include "input/events.h"
#include "input/mouse.h"

// ---- State ------------------------------------------------------------------------------

ScrollBarRec ScrollBars[MAX_LEVEL_NUM][MAX_SCROLL_BARS] = {};
// The slot on the current level that Bar(), and so SetScrollPos, CreateScrollBar and the pointer
// helpers, act on. It must be set before any of them is called.
int16_t iScrollBar = 0;
// The position at which the exclusive-or drag outline is drawn, or -2 while none shows.
// SetScrollPos toggles it.
int16_t iDragOutline = -2;
// The distance, in scroll units, between where the pointer grabbed the thumb and the thumb's
// position. It is subtracted during the drag so that the thumb does not jump to the pointer.
int16_t iGrabDelta = 0;
// The last hit recorded on a move or a release. A press acts only when its own hit matches this
// one.
ScrollHit HoverHit = {0, 0, 0};
ScrollHit CurrentHit = {0, 0, 0};
// Points into a ScrollBarRec, at the arrow being held. ArrowLetGo reads it.
const Rect* pPressedArrow = nullptr;

void ResetScrollBarState() {
    for (auto& level : ScrollBars)
        for (ScrollBarRec& bar : level) bar = ScrollBarRec{};
    iScrollBar = 0;
    iDragOutline = -2;  // no outline
    iGrabDelta = 0;
    HoverHit = CurrentHit = {0, 0, 0};
    pPressedArrow = nullptr;
}

namespace {

// The same value that ResetScrollBarState gives iDragOutline.
constexpr int16_t NO_OUTLINE = -2;

// The track's background: a checkerboard of white and light grey.
constexpr uint8_t CHECKER[FILL_PATTERN_BYTES] = {
    0x55, 0x55, 0xAA, 0xAA, 0x55, 0x55, 0xAA, 0xAA, 0x55, 0x55, 0xAA, 0xAA, 0x55, 0x55, 0xAA, 0xAA,
    0x55, 0x55, 0xAA, 0xAA, 0x55, 0x55, 0xAA, 0xAA, 0x55, 0x55, 0xAA, 0xAA, 0x55, 0x55, 0xAA, 0xAA,
};
constexpr uint8_t OUTLINE_COLOR = COLOR_HIGHLIGHT;  // drawn with exclusive-or

// Every use needs iScrollBar to name a slot below MAX_SCROLL_BARS.
ScrollBarRec& Bar() { return ScrollBars[iLevel][iScrollBar]; }

// ---- Geometry ------------------------------------------------------------------------------

struct ArrowIcon {
    const uint8_t* image;
    int16_t width, height;
};

// The arrow is recognised by its address. Any rectangle other than secondArrow counts as the first
// arrow.
ArrowIcon IconOf(const ScrollBarRec& bar, const Rect* arrow) {
    const bool second = arrow == &bar.secondArrow;
    if (bar.orientation == SB_HORIZONTAL)
        return {second ? ArrRightIcon : ArrLeftIcon, ARROW_H_WIDTH, ARROW_H_HEIGHT};
    return {second ? ArrDownIcon : ArrUpIcon, ARROW_V_WIDTH, ARROW_V_HEIGHT};
}

// Where the thumb of position p lies and the track background on either
// side of it.
struct ThumbPlace {
    Rect before, after, thumb;
};

// The two ends of the thumb are scaled separately: the start from p, the end back from the track's
// end by the tail. With total 100, page 20 and p 40, range is 80 and tail is 40, so each end takes
// 40 of 80.
ThumbPlace PlaceThumb(const ScrollBarRec& bar, int16_t p) {
    const Rect& k = bar.track;
    const int16_t range = I16(bar.total - bar.page);
    const int16_t tail = I16(bar.total - (p + bar.page));
    ThumbPlace t;
    if (bar.orientation == SB_HORIZONTAL) {
        const int16_t travel = I16(k.x2 - k.x1 - bar.thumbLength);
        const int16_t s = I16(k.x1 + ScaleInt(p, range, travel));
        const int16_t e = I16(k.x2 - ScaleInt(tail, range, travel));
        t.before = {k.x1, I16(k.y1 + 1), s, I16(k.y2 - 2)};
        t.after = {e, I16(k.y1 + 1), k.x2, I16(k.y2 - 2)};
        // The thumb is inset one pixel inside the background pieces and one more row across the
        // bar, so that the fills beside it do not touch it.
        t.thumb = {I16(s + 1), I16(k.y1 + 2), I16(e - 1), I16(k.y2 - 3)};
    } else {
        const int16_t travel = I16(k.y2 - k.y1 - bar.thumbLength);
        const int16_t s = I16(k.y1 + ScaleInt(p, range, travel));
        const int16_t e = I16(k.y2 - ScaleInt(tail, range, travel));
        t.before = {I16(k.x1 + 2), k.y1, I16(k.x2 - 2), s};
        t.after = {I16(k.x1 + 2), e, I16(k.x2 - 2), k.y2};
        t.thumb = {I16(k.x1 + 2), I16(s + 1), I16(k.x2 - 3), I16(e - 1)};
    }
    return t;
}

// The pointer's distance from the track's start, along the bar.
int16_t PointerAlong(const ScrollBarRec& bar) {
    // The distance is negative when the pointer lies before the track.
    return bar.orientation == SB_HORIZONTAL ? I16(iMouseX[0] - bar.track.x1) : I16(iMouseY[0] - bar.track.y1);
}

// The same travel that PlaceThumb uses.
int16_t TrackTravel(const ScrollBarRec& bar) {
    return bar.orientation == SB_HORIZONTAL ? I16(bar.track.x2 - bar.track.x1 - bar.thumbLength)
                                            : I16(bar.track.y2 - bar.track.y1 - bar.thumbLength);
}

bool AtEnd(const ScrollBarRec& bar, int16_t delta) {
    // A zero delta is never at an end. A delta counts as at an end only when it would push further
    // past the end it faces.
    return (delta < 0 && bar.position <= 0) || (delta > 0 && bar.position >= bar.total - bar.page);
}

// ---- Drawing -------------------------------------------------------------------------------

void FillChecker(const Rect& r) {
    SetFillPattern(CHECKER, COLOR_HIGHLIGHT, COLOR_FACE);
    SetFillMode(1);
    FillBar(r.x1, r.y1, r.x2, r.y2);
    // Fill mode 1 holds only for this fill.
    SetFillMode(0);
}

void DrawThumb(const Rect& t) {
    SetColor(COLOR_FACE);
    FillBar(t.x1, t.y1, t.x2, t.y2);
    DrawRaisedFrame(I16(t.x1 + 3), I16(t.y1 + 3), I16(t.x2 - 3), I16(t.y2 - 3));
}

// Drawn twice on the same thumb place it leaves no trace.
void DrawOutline(const Rect& t) {
    SetFillMode(0);
    SetRasterOp(RASTER_XOR);
    SetColor(OUTLINE_COLOR);
    DrawFrame(I16(t.x1 - 1), I16(t.y1 - 1), I16(t.x2 + 1), I16(t.y2 + 1));
    // The raster operation is put back so that later drawing replaces pixels instead of flipping
    // them.
    SetRasterOp(RASTER_REPLACE);
    SetFillMode(0);
}

// The arrow's face with its icon at (dx, dy) from the button's corner.
void DrawArrowFace(const Rect* arrow, int16_t dx, int16_t dy) {
    const ArrowIcon icon = IconOf(Bar(), arrow);
    SetColor(COLOR_FACE);
    // The fill stops one pixel short of x2 and y2.
    FillBar(arrow->x1, arrow->y1, I16(arrow->x2 - 1), I16(arrow->y2 - 1));
    SetTextColors(COLOR_BLACK, COLOR_FACE);
    DrawMonoImage(icon.image, I16(arrow->x1 + dx), I16(arrow->y1 + dy), icon.width, icon.height);
}

// WaitFor's test while an arrow is held: the button came up or the pointer
// left the arrow. Keystrokes meanwhile are passed over.
int16_t ArrowLetGo(int16_t) {
    // Events that are not mouse events never end the wait.
    if (iIsMouse[0] != 1) return 0;
    return IsLeftReleased(0) || !PointInRect(pPressedArrow) ? 1 : 0;
}

// The wait after a step, and after a press at the end of the range.
int16_t WaitOnArrow() { return WaitFor(ARROW_REPEAT_TICKS, ArrowLetGo, 0); }

}  // namespace

// The icon is drawn at (0, 4) here and at (2, 2) in the released face, which shifts it as the
// frame changes from raised to sunken.
void DrawArrowPressed(const Rect* arrow) {
    MouseHide();
    DrawArrowFace(arrow, 0, 4);
    DrawSunkenFrame(I16(arrow->x1 + 2), I16(arrow->y1 + 2), I16(arrow->x2 - 3), I16(arrow->y2 - 3));
    MouseShow();
}

void DrawArrowReleased(const Rect* arrow) {
    MouseHide();
    DrawArrowFace(arrow, 2, 2);
    DrawRaisedFrame(I16(arrow->x1 + 2), I16(arrow->y1 + 2), I16(arrow->x2 - 3), I16(arrow->y2 - 3));
    MouseShow();
}

// ---- Creating and positioning ------------------------------------------------------------

void CreateScrollBar(int16_t x, int16_t y, int16_t length, int16_t page, int16_t total,
                     int16_t step, int16_t orientation, int16_t dragMode, ScrollCallback callback) {
    // Acts on the slot named by iScrollBar. The record's position is not set here: the value it
    // already holds is drawn.
    ScrollBarRec& bar = Bar();
    bar.total = total;
    bar.page = page;
    bar.step = step;
    bar.dragMode = dragMode;
    bar.orientation = orientation;
    // This clears the outline for every bar, not just this one.
    iDragOutline = NO_OUTLINE;
    // The state is -1. HitScrollBar ignores bars with a negative state, both this -1 and the -2
    // that ResetScrollBars sets.
    bar.state = -1;

    const int16_t end = I16((orientation == SB_HORIZONTAL ? x : y) + length);  // the far end
    Rect frame;  // the track with its black frame
    ArrowIcon first, second;
    int16_t firstX, firstY, secondX, secondY;
    if (orientation == SB_HORIZONTAL) {
        const int16_t bottom = I16(y + SB_H_HEIGHT);
        bar.firstArrow = {x, y, I16(x + SB_H_ARROW), bottom};
        bar.secondArrow = {I16(end - SB_H_ARROW), y, end, bottom};
        // The track sits between the arrows, one pixel clear of each. The frame drawn below starts
        // one pixel nearer each arrow.
        bar.track = {I16(x + SB_H_ARROW + 1), y, I16(end - SB_H_ARROW - 1), bottom};
        // The thumb's length is the page's share of the track, raised to the minimum when that
        // share is shorter.
        bar.thumbLength = ScaleInt(page, total, bar.track.x2 - bar.track.x1);
        if (bar.thumbLength < SB_MIN_H_THUMB) bar.thumbLength = SB_MIN_H_THUMB;
        first = {ArrLeftIcon, ARROW_H_WIDTH, ARROW_H_HEIGHT};
        second = {ArrRightIcon, ARROW_H_WIDTH, ARROW_H_HEIGHT};
        firstX = I16(x + 2), firstY = I16(y + 2);
        secondX = I16(end - 26), secondY = I16(y + 2);
        frame = {I16(x + SB_H_ARROW), y, I16(end - SB_H_ARROW), I16(y + SB_H_HEIGHT - 1)};
    } else {
        const int16_t right = I16(x + SB_V_ARROW);
        bar.firstArrow = {x, y, right, I16(y + SB_V_ARROW)};
        bar.secondArrow = {x, I16(end - SB_V_ARROW), right, end};
        bar.track = {x, I16(y + SB_V_ARROW + 1), right, I16(end - SB_V_ARROW - 1)};
        bar.thumbLength = ScaleInt(page, total, bar.track.y2 - bar.track.y1);
        if (bar.thumbLength < SB_MIN_V_THUMB) bar.thumbLength = SB_MIN_V_THUMB;
        first = {ArrUpIcon, ARROW_V_WIDTH, ARROW_V_HEIGHT};
        second = {ArrDownIcon, ARROW_V_WIDTH, ARROW_V_HEIGHT};
        firstX = I16(x + 2), firstY = I16(y + 2);
        secondX = I16(x + 2), secondY = I16(end - 18);
        frame = {x, I16(y + SB_V_ARROW), I16(x + SB_V_ARROW - 1), I16(end - SB_V_ARROW - 1)};
    }
    bar.callback = callback;

    MouseHide();
    SetTextColors(COLOR_BLACK, COLOR_FACE);
    DrawMonoImage(first.image, firstX, firstY, first.width, first.height);
    DrawMonoImage(second.image, secondX, secondY, second.width, second.height);
    DrawRaisedFrame(firstX, firstY, I16(firstX + first.width - 1), I16(firstY + first.height - 1));
    DrawRaisedFrame(secondX, secondY, I16(secondX + second.width - 1), I16(secondY + second.height - 1));
    FillChecker(frame);
    SetColor(COLOR_BLACK);
    DrawFrame(frame.x1, frame.y1, frame.x2, frame.y2);
    // The kept position is clamped, drawn and passed to the callback.
    SetScrollPos(bar.position, SB_SET);
    MouseShow();
}

void SetScrollPos(int16_t position, int16_t mode) {
    ScrollBarRec& bar = Bar();
    int16_t p = position;
    // The upper bound is applied first, so when page exceeds total the result ends at 0. For
    // example, total 10, page 20 and position 5 give -10 and then 0.
    if (p > bar.total - bar.page) p = I16(bar.total - bar.page);
    if (p < 0) p = 0;
    const ThumbPlace place = PlaceThumb(bar, p);

    // While the drag outline shows, nothing may draw over it: setting the
    // position waits for the drag to end.
    if (mode != SB_OUTLINE && iDragOutline >= 0) return;
    MouseHide();
    if (mode == SB_SET || mode == SB_SET_AND_OUTLINE) {
        FillChecker(place.before);
        FillChecker(place.after);
        DrawThumb(place.thumb);
        // The position is stored and the callback is told only in the two set modes.
        bar.position = p;
        if (bar.callback) bar.callback(p);
    }
    if (mode == SB_OUTLINE || mode == SB_SET_AND_OUTLINE) {
        // Drawing at the recorded place erases the outline and clears the record; any other place
        // records p. Callers erase the old outline before drawing a new one. For example, an
        // outline at 30 is erased by SetScrollPos(30, SB_OUTLINE), and SetScrollPos(45,
        // SB_OUTLINE) then records 45.
        iDragOutline = iDragOutline == p ? NO_OUTLINE : p;
        DrawOutline(place.thumb);
    }
    MouseShow();
}

void ResetScrollBars() {
    // Marks every bar on the level with -2, so that hit tests skip it.
    for (ScrollBarRec& bar : ScrollBars[iLevel]) bar.state = -2;
}

// ---- The mouse ------------------------------------------------------------------------------

void HitScrollBar(ScrollHit* hit) {
    // The first slot in order whose track or arrow holds the pointer wins, with the track tested
    // first. On a miss only valid is cleared, and the rest of the hit is left as it was.
    for (int16_t slot = 0; slot < MAX_SCROLL_BARS; ++slot) {
        const ScrollBarRec& bar = ScrollBars[iLevel][slot];
        if (bar.state < 0) continue;
        int16_t part = 0;
        if (PointInRect(&bar.track)) part = SB_TRACK;
        else if (PointInRect(&bar.firstArrow)) part = SB_FIRST_ARROW;
        else if (PointInRect(&bar.secondArrow)) part = SB_SECOND_ARROW;
        if (part != 0) {
            *hit = {part, slot, 1};
            return;
        }
    }
    hit->valid = 0;
}

int16_t PointerToScrollPos() {
    const ScrollBarRec& bar = Bar();
    // Maps the pointer's offset along the travel onto the range 0..total - page. Only the upper
    // bound is applied here; SetScrollPos clamps the rest.
    int16_t q = ScaleInt(PointerAlong(bar), TrackTravel(bar), bar.total - bar.page);
    if (q > bar.total + iGrabDelta) q = I16(bar.total + iGrabDelta);
    return q;
}

int16_t PointerOnThumb() {
    const ScrollBarRec& bar = Bar();
    const Rect& k = bar.track;
    // This rectangle spans the whole track width and thumbLength along the bar, unlike the inset
    // rectangle that PlaceThumb draws.
    const int16_t s = ScaleInt(bar.position, bar.total - bar.page, TrackTravel(bar));
    Rect thumb;
    if (bar.orientation == SB_HORIZONTAL)
        thumb = {I16(k.x1 + s), k.y1, I16(k.x1 + s + bar.thumbLength), k.y2};
    else
        thumb = {k.x1, I16(k.y1 + s), k.x2, I16(k.y1 + s + bar.thumbLength)};
    return PointInRect(&thumb);
}

void PressArrow() {
    if (iIsMouse[0] != 1) return;
    ScrollBarRec& bar = Bar();
    int16_t delta;
    if (PointInRect(&bar.firstArrow)) {
        delta = I16(-bar.step);
        pPressedArrow = &bar.firstArrow;
    } else if (PointInRect(&bar.secondArrow)) {
        delta = bar.step;
        pPressedArrow = &bar.secondArrow;
    } else {
        return;
    }
    DrawArrowPressed(pPressedArrow);
    MarkEventHandled();

    // At an end the arrow still shows pressed for one wait, and the position does not change.
    if (AtEnd(bar, delta)) {
        WaitOnArrow();
        DrawArrowReleased(pPressedArrow);
        return;
    }
    // The first step comes at once. Repeating starts only if the arrow is still held after one
    // ARROW_REPEAT_TICKS wait.
    SetScrollPos(I16(bar.position + delta), SB_SET);
    if (WaitOnArrow()) {
        DrawArrowReleased(pPressedArrow);
        return;
    }
    // Repeating: one step a timer tick, so that the rate does not depend on
    // how fast the owner redraws; events that come meanwhile are only looked at.
    uint32_t lastStep = iTicks;
    for (;;) {
        TakeEvent();
        // Moving off the arrow ends the repeat only when a mouse event is pending.
        if (!PointInRect(pPressedArrow) && iIsMouse[0] == 1 && EventPending()) {
            DrawArrowReleased(pPressedArrow);
            MarkEventHandled();
            return;
        }
        if (IsLeftReleased(0)) {
            DrawArrowReleased(pPressedArrow);
            MarkEventHandled();
            return;
        }
        if (AtEnd(bar, delta)) {
            WaitOnArrow();
            DrawArrowReleased(pPressedArrow);
            return;
        }
        // A step is taken only when the tick count has changed since the last one.
        if (iTicks != lastStep) {
            SetScrollPos(I16(bar.position + delta), SB_SET);
            lastStep = iTicks;
        }
        MarkEventHandled();
    }
}

int16_t HandleScrollBars() {
    // The wheel over a bar moves it one step a notch.
    if (IsWheelTurned(0)) {
        ScrollHit hit;
        HitScrollBar(&hit);
        if (!hit.valid) return 0;
        iScrollBar = hit.bar;
        const ScrollBarRec& bar = Bar();
        // Each notch moves the bar by step. With step 3 and iWheel[0] of -2 the position drops by
        // 6, and SetScrollPos clamps the result.
        SetScrollPos(I16(bar.position + iWheel[0] * bar.step), SB_SET);
        return 1;
    }
    if (IsMouseMoved(0)) {
        HitScrollBar(&HoverHit);
        // A move over a bar is consumed. A move elsewhere leaves HoverHit invalid and falls
        // through to the other tests.
        if (HoverHit.valid) return 1;
    }
    if (IsLeftPressed(0)) {
        HitScrollBar(&CurrentHit);
        if (!CurrentHit.valid) {
            // The pointer left every bar while dragging: the drag is given up.
            if (iDragOutline >= 0) SetScrollPos(iDragOutline, SB_OUTLINE);
            return 0;
        }
        // The press must land on the same bar and part as the last recorded hover.
        if (HoverHit.part != CurrentHit.part || HoverHit.bar != CurrentHit.bar ||
            HoverHit.valid != CurrentHit.valid)
            return 0;
        iScrollBar = CurrentHit.bar;
        ScrollBarRec& bar = Bar();
        if (CurrentHit.part == SB_TRACK) {
            if (iDragOutline >= 0) {
                // The old outline is erased first; this clears iDragOutline so that the
                // set-and-outline mode passes the guard in SetScrollPos. The new outline is then
                // drawn at the pointer less the grab offset, and the position is also set live in
                // SB_DRAG_FOLLOW mode.
                SetScrollPos(iDragOutline, SB_OUTLINE);
                const int16_t q = I16(PointerToScrollPos() - iGrabDelta);
                SetScrollPos(q, bar.dragMode == SB_DRAG_FOLLOW ? SB_SET_AND_OUTLINE : SB_OUTLINE);
            } else if (PointerOnThumb()) {
                // For example, if the pointer maps to 50 while the position is 42, the grab offset
                // is 8 and the outline appears at 42.
                iGrabDelta = I16(PointerToScrollPos() - bar.position);
                SetScrollPos(I16(PointerToScrollPos() - iGrabDelta), SB_OUTLINE);
            } else if (PointerToScrollPos() <= bar.position) {
                SetScrollPos(I16(bar.position - bar.page), SB_SET);
            } else {
                SetScrollPos(I16(bar.position + bar.page), SB_SET);
            }
            return 1;
        }
        PressArrow();
        return 1;
    }
    if (IsLeftReleased(0)) {
        HitScrollBar(&HoverHit);
        // The outline is erased before the position is set. Otherwise the guard in SetScrollPos
        // would drop the set while the outline still shows.
        if (iDragOutline >= 0) {
            iScrollBar = CurrentHit.bar;
            const int16_t q = iDragOutline;
            SetScrollPos(q, SB_OUTLINE);
            SetScrollPos(q, SB_SET);
            return 1;
        }
    }
    return 0;
}
