// The mouse driver: reset, show counter, range, shape and the callback.
#include <gtest/gtest.h>

#include <vector>

#include "machine/machine.h"
#include "machine/mouse.h"

namespace {

using namespace machine;

// Each callback's AX, BX, CX and DX, in the order they arrive; SetUp empties g_calls, so each test
// starts with no calls.
struct Call { uint16_t ax, bx, cx, dx; };
std::vector<Call> g_calls;
// Passed to mouse::SetHandler as the callback; it only records, so a test can check how many calls
// were made and with what registers.
void Record(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) { g_calls.push_back({ax, bx, cx, dx}); }

class MouseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Power-on with default Settings; the first test shows this means a driver is present,
        // since mouse::Reset then answers FFFFh.
        Reset(Settings{});
        g_calls.clear();
    }
};

// With mouse_installed false, the driver reset answers 0, a handler with every condition bit (FFh)
// is never called, and Show cannot make the pointer visible.
TEST_F(MouseTest, ResetAnswersByTheSetting) {
    EXPECT_EQ(mouse::Reset(), 0xFFFF);
    Settings s;
    s.mouse_installed = false;
    Reset(s);
    EXPECT_EQ(mouse::Reset(), 0);
    mouse::SetHandler(0xFF, Record);
    mouse::Report(1, 0, 5, 5);
    EXPECT_TRUE(g_calls.empty());
    mouse::Show();
    EXPECT_FALSE(mouse::PointerVisible());
}

TEST_F(MouseTest, ShowCounterStartsHiddenAndStopsAtZero) {
    // After a driver reset the counter is -1 (hidden). Show never raises it above 0, while Hide
    // keeps lowering it; the pointer is visible only at 0, so from -2 two Shows are needed.
    mouse::Reset();
    struct Step { bool show; int16_t counter; bool visible; };
    const Step steps[] = {{true, 0, true}, {true, 0, true}, {false, -1, false},
                          {false, -2, false}, {true, -1, false}, {true, 0, true}};
    EXPECT_EQ(mouse::State().show_counter, -1);
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(n++);
        if (s.show) mouse::Show(); else mouse::Hide();
        EXPECT_EQ(mouse::State().show_counter, s.counter);
        EXPECT_EQ(mouse::PointerVisible(), s.visible);
    }
}

TEST_F(MouseTest, ReportClipsAndCallsOnMatchingMask) {
    mouse::Reset();
    // The test expects the bounds to be taken as 10..100 whatever their order: x 5 becomes 10 and
    // x 500 becomes 100.
    mouse::SetHorizontalRange(100, 10);  // given the wrong way round
    mouse::SetVerticalRange(20, 200);
    // Mask 1Eh covers bits 1 to 4. Events 01h and 20h fall outside it, so no call is made, though
    // the clipped position is still stored.
    mouse::SetHandler(0x1E, Record);  // buttons only, no movement
    struct Case { uint16_t mask; int16_t x, y; bool called; int16_t cx, cy; };
    const Case cases[] = {
        {0x01, 50, 50, false, 50, 50},
        {0x02, 50, 50, true, 50, 50},
        {0x04, 5, 300, true, 10, 200},
        {0x10, 500, -3, true, 100, 20},
        {0x20, 60, 60, false, 60, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        g_calls.clear();
        // The callback gets the event mask in AX, the buttons (1) in BX, and the clipped x and y
        // in CX and DX.
        RaiseMouse(c.mask, 1, c.x, c.y);
        EXPECT_EQ(mouse::State().x, c.cx);
        EXPECT_EQ(mouse::State().y, c.cy);
        ASSERT_EQ(g_calls.size(), c.called ? 1u : 0u);
        if (c.called) {
            EXPECT_EQ(g_calls[0].ax, c.mask);
            EXPECT_EQ(g_calls[0].bx, 1);
            EXPECT_EQ(g_calls[0].cx, c.cx);
            EXPECT_EQ(g_calls[0].dx, c.cy);
        }
    }
}

TEST_F(MouseTest, ShapeAndHotSpotMarkThePointerDirty) {
    mouse::Reset();
    mouse::TakeDirty();
    EXPECT_FALSE(mouse::TakeDirty());
    uint16_t masks[32];
    for (int k = 0; k < 32; ++k) masks[k] = static_cast<uint16_t>(k * 3);
    mouse::SetGraphicsCursor(masks, 7, 9);
    EXPECT_TRUE(mouse::TakeDirty());
    EXPECT_FALSE(mouse::TakeDirty());
    EXPECT_EQ(mouse::State().hot_x, 7);
    EXPECT_EQ(mouse::State().hot_y, 9);
    EXPECT_EQ(mouse::State().screen_mask[15], 45);
    EXPECT_EQ(mouse::State().cursor_mask[0], 48);
}

TEST_F(MouseTest, TheWheelReachesOnlyAProgramThatAskedForIt) {
    struct Case {
        const char* name;
        bool asked;
        uint16_t condition_mask;
        int16_t count;
        std::vector<uint16_t> bx;  // BX of each callback
    };
    const Case cases[] = {
        {"asked, registered for bit 7: BH holds the count", true, 0x9F, 3, {0x0301}},
        {"towards the screen: a negative count", true, 0x80, -2, {0xFE01}},
        {"more than BH can hold is the most it can say", true, 0x80, 300, {0x7F01}},
        {"never asked: nothing", false, 0x9F, 1, {}},
        {"asked, but registered without bit 7: nothing", true, 0x1F, 1, {}},
        {"no turn: nothing", true, 0x9F, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Power-on and driver reset for every case, so a WheelSupport call in one case cannot
        // count for the "never asked" case that follows.
        Reset(Settings{});
        g_calls.clear();
        mouse::Reset();
        if (c.asked) {
            uint16_t capabilities = 0;
            EXPECT_EQ(mouse::WheelSupport(&capabilities), mouse::WHEEL_API);
            EXPECT_EQ(capabilities, mouse::WHEEL_PRESENT);
        }
        mouse::SetHandler(c.condition_mask, Record);
        // Left button, x 700, y 40. The expected CX is 639, so x is clipped to the default
        // horizontal range.
        RaiseWheel(c.count, mouse::LEFT_BUTTON, 700, 40);
        std::vector<uint16_t> bx;
        for (const Call& call : g_calls) {
            EXPECT_EQ(call.ax, mouse::WHEEL_MOVED);
            EXPECT_EQ(call.cx, 639);  // clipped as every report
            EXPECT_EQ(call.dx, 40);
            bx.push_back(call.bx);
        }
        EXPECT_EQ(bx, c.bx);
    }
    // Without a driver, function 11h answers 0.
    Settings none;
    none.mouse_installed = false;
    Reset(none);
    // With no driver, function 11h answers 0 and is given no capabilities pointer to fill.
    EXPECT_EQ(mouse::WheelSupport(nullptr), 0);
}

}  // namespace
