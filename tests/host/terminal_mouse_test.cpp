#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/terminalmouse.h"
#include "support/recordingsink.h"

using host::MouseReport;
using host::MouseTracker;
using pc::MouseButton;

namespace {

using Action = MouseReport::Action;

// Writes down what reaches the emulated PC's mouse driver.
using testing_support::RecordingSink;

MouseReport at(Action action, int row, int column, MouseButton button = MouseButton::Left) {
    return {action, button, row, column};
}

struct Step {
    MouseReport report;
    std::vector<std::string> expected;
};

void run(const std::vector<Step>& steps) {
    MouseTracker tracker;
    RecordingSink sink;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        sink.log.clear();
        tracker.deliver(steps[i].report, sink);
        EXPECT_EQ(sink.log, steps[i].expected) << "step " << i;
    }
}

// Motion is counted from one reported cell to the next: 16 mickeys a row, 8
// a column; the first report only places the pointer.
TEST(MouseTracker, MotionIsTheDistanceBetweenReportedCells) {
    run({
        {at(Action::Motion, 5, 10), {}},
        {at(Action::Motion, 7, 10), {"motion 0 32"}},
        {at(Action::Motion, 6, 12), {"motion 16 -16"}},
        {at(Action::Motion, 6, 12), {}},
    });
}

// The wheel moves one row per notch, wherever the pointer is.
TEST(MouseTracker, EachWheelNotchIsOneRow) {
    run({
        {at(Action::WheelDown, 3, 3), {"motion 0 16"}},
        {at(Action::WheelDown, 3, 3), {"motion 0 16"}},
        {at(Action::WheelUp, 3, 3), {"motion 0 -16"}},
    });
}

// A press at a new place first moves the pointer there; the driver hears
// each release once, and only of a button that is down.
TEST(MouseTracker, ButtonsKeepTheirState) {
    run({
        {at(Action::Press, 0, 0), {"press left"}},
        {at(Action::Release, 0, 0), {"release left"}},
        {at(Action::Release, 0, 0), {}},
        {at(Action::Press, 1, 0, MouseButton::Right), {"motion 0 16", "press right"}},
        {at(Action::ReleaseAll, 1, 0), {"release right"}},
        {at(Action::ReleaseAll, 1, 0), {}},
        {at(Action::Press, 1, 0), {"press left"}},
        {at(Action::Press, 1, 0, MouseButton::Right), {"press right"}},
        {at(Action::ReleaseAll, 1, 0), {"release left", "release right"}},
    });
}

}  // namespace
