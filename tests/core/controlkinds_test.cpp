// The kind table: the order in which each walk visits the kinds. These
// orders are observable (closing the scroll list gives blocks back before the
// other tables are emptied; a field focused together with the first button
// is the focus reported), so a row added or re-ranked must not move them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/controlkinds.h"

namespace {

std::vector<std::string> Names(std::span<const ControlKind* const> kinds) {
    std::vector<std::string> names;
    for (const ControlKind* k : kinds) names.emplace_back(k->name);
    return names;
}

TEST(ControlKinds, EachWalkKeepsItsOrder) {
    std::vector<std::string> dispatch;
    for (const ControlKind& k : ControlKinds())
        if (k.event != nullptr) dispatch.emplace_back(k.name);
    std::vector<std::string> focus;
    for (const ControlKind* k : KindsInOrder(Walk::Focus))
        if (k->hasFocus != nullptr) focus.emplace_back(k->name);
    struct Case {
        const char* walk;
        std::vector<std::string> got, expected;
    };
    const Case cases[] = {
        {"dispatch", dispatch,
         {"top menu", "input strings", "bool boxes", "choice groups", "scroll bars", "scroll list"}},
        {"reset", Names(KindsInOrder(Walk::Reset)),
         {"top menu", "input strings", "scroll bars", "choice groups", "bool boxes", "scroll list",
          "caret"}},
        {"close", Names(KindsInOrder(Walk::Close)),
         {"scroll list", "top menu", "input strings", "scroll bars", "choice groups", "bool boxes",
          "caret"}},
        {"focus", focus, {"input strings", "scroll list", "top menu", "bool boxes", "choice groups"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.walk);
        EXPECT_EQ(c.got, c.expected);
    }
}

// Every kind that can be focused can also be cleared and set, and is found by
// its FOCUS_ value; the others are never found.
TEST(ControlKinds, FocusValuesFindTheirRows) {
    for (const ControlKind& k : ControlKinds()) {
        SCOPED_TRACE(k.name);
        const bool focusable = k.focus != FOCUS_NONE;
        EXPECT_EQ(k.hasFocus != nullptr, focusable);
        EXPECT_EQ(k.clearFocus != nullptr, focusable);
        EXPECT_EQ(k.setFocus != nullptr, focusable);
        if (focusable) {
            EXPECT_EQ(KindOfFocus(k.focus), &k);
        }
        EXPECT_NE(k.reset, nullptr);
        EXPECT_NE(k.close, nullptr);
    }
    EXPECT_EQ(KindOfFocus(FOCUS_NONE), nullptr);
}

}  // namespace
