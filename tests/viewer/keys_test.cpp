// Key reading and the mouse: the key codes of keys and extended keys, and the
// mouse folded into them, in the order of one poll pass: keyboard, left
// button, right button, vertical motion.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/scenario.h"

namespace {

using pc::MouseButton;
using namespace testing_support;
using viewer::KeyCode;

constexpr KeyCode kUp = pc::scan::kUp;
constexpr KeyCode kDown = pc::scan::kDown;
constexpr KeyCode kPgDn = pc::scan::kPgDn;
constexpr KeyCode kRightButton = pc::kEsc;  // the right button reads as ESC's extended code
// The key that ends a script: what comes before it is lost.
constexpr KeyCode kLetterK = viewer::kOrdinaryHigh << 8 | 'k';

using Batch = std::vector<Event>;

Event pressLeft() {
    return Event::press(MouseButton::Left);
}
Event releaseLeft() {
    return Event::release(MouseButton::Left);
}
Event pressRight() {
    return Event::press(MouseButton::Right);
}
Event releaseRight() {
    return Event::release(MouseButton::Right);
}
Event vertical(int dy) {
    return Event::motion(0, dy);
}
Event letterK() {
    return Event::key('k');
}
// A pass that brings nothing: pending mouse state is read in it.
const Batch kIdle{};

struct KeyCase {
    const char* name;
    bool mouse;
    std::vector<Batch> batches;  // each batch arrives in one poll pass
    std::vector<KeyCode> codes;  // what successive readKey calls give
};

const KeyCase kKeyCases[] = {
    // The keyboard.
    {"a letter", true, {{Event::key('a')}}, {0x0761}},
    {"ESC", true, {{Event::key(0x1B)}}, {0x071B}},
    {"F1", true, {{Event::extended(0x3B)}}, {0x003B}},
    {"PgDn", true, {{Event::extended(0x51)}}, {kPgDn}},
    {"Alt-2", true, {{Event::extended(0x79)}}, {0x0079}},
    {"a byte above 7Fh", true, {{Event::key(0xE0)}}, {0x07E0}},
    {"two keys in one batch", true, {{Event::keys("ab")}}, {0x0761, 0x0762}},

    // Vertical motion: more than 10 mickeys within one pass.
    {"10 down is lost", true, {{vertical(10)}, {letterK()}}, {kLetterK}},
    {"11 down", true, {{vertical(11)}}, {kDown}},
    {"500 down gives one code", true, {{vertical(500)}, {letterK()}}, {kDown, kLetterK}},
    {"10 up is lost", true, {{vertical(-10)}, {letterK()}}, {kLetterK}},
    {"11 up", true, {{vertical(-11)}}, {kUp}},
    {"horizontal motion alone", true, {{Event::motion(500, 0)}, {letterK()}}, {kLetterK}},
    {"6 and 6 within one pass", true, {{vertical(6), vertical(6)}}, {kDown}},
    {"6 and 6 in two passes", true, {{vertical(6)}, {vertical(6)}, {letterK()}}, {kLetterK}},
    {"motion during a button pass waits for the next motion query",
     true,
     {{pressLeft(), vertical(6)}, {vertical(6)}},
     {kUp, kDown}},

    // Buttons.
    {"left pressed and held", true, {{pressLeft()}, {letterK()}}, {kUp, kLetterK}},
    {"left pressed and released between queries", true, {{pressLeft(), releaseLeft()}}, {kPgDn}},
    {"two clicks between queries give one code",
     true,
     {{pressLeft(), releaseLeft(), pressLeft(), releaseLeft()}, {letterK()}},
     {kPgDn, kLetterK}},
    {"right button", true, {{pressRight(), releaseRight()}}, {kRightButton}},
    {"both buttons pending: left first",
     true,
     {{pressRight(), releaseRight(), pressLeft(), releaseLeft()}, kIdle},
     {kPgDn, kRightButton}},
    {"a key comes before a pending press",
     true,
     {{pressLeft(), letterK()}, kIdle},
     {kLetterK, kUp}},
    {"a key comes before pending motion",
     true,
     {{vertical(50), letterK()}, kIdle},
     {kLetterK, kDown}},

    // No driver: the mouse is never polled.
    {"no driver", false, {{pressRight(), vertical(500)}, {letterK()}}, {kLetterK}},
};

TEST(ReadKey, KeysAndMouseEventsInPollOrder) {
    for (const KeyCase& c : kKeyCases) {
        SCOPED_TRACE(c.name);
        auto s = std::make_unique<Scenario>(testing_support::numberedDocument(3));
        s->edge.mouse = c.mouse;
        for (const Batch& batch : c.batches) {
            s->edge.feed(together(batch));
        }
        s->viewer.detectMouse();
        EXPECT_EQ(s->viewer.screen.mousePresent, c.mouse ? 1 : 0);
        for (const KeyCode expected : c.codes) {
            KeyCode code = 0;
            ASSERT_FALSE(s->call([&](viewer::Viewer& v) { code = v.readKey(); }));
            EXPECT_EQ(code, expected);
        }
        EXPECT_EQ(s->edge.pendingBatches(), 0u);
    }
}

TEST(DetectMouse, MotionBeforeStartUpNeverBecomesAKey) {
    auto s = std::make_unique<Scenario>(testing_support::numberedDocument(3));
    s->machine.mouseMotion(0, 500);
    s->viewer.detectMouse();
    s->edge.feed(idle() + together({letterK()}));
    EXPECT_EQ(s->viewer.readKey(), kLetterK);
}

TEST(DetectMouse, WithoutADriverOnlyTheResetCallsIt) {
    auto s = std::make_unique<Scenario>(testing_support::numberedDocument(3));
    s->edge.mouse = false;
    s->edge.feed(idle() + idle() + together({pressLeft(), vertical(100)}) + idle() +
                 together({letterK()}));
    s->viewer.detectMouse();
    EXPECT_EQ(s->viewer.readKey(), kLetterK);
    EXPECT_EQ(s->machine.mouseDriverCalls(), 1);
}

// The key wait has no time-out: idle passes go on until something comes.
TEST(ReadKey, IdlePassesGoOnUntilAnEvent) {
    auto s = std::make_unique<Scenario>(testing_support::numberedDocument(3));
    s->edge.feed(idle() + idle() + idle() + together({pressLeft(), releaseLeft()}));
    s->viewer.detectMouse();
    EXPECT_EQ(s->viewer.readKey(), kPgDn);
    EXPECT_EQ(s->edge.pendingBatches(), 0u);
}

}  // namespace
