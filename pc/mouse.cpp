// The mouse driver, interrupt 33h, and the mouse input the edge delivers.
// Without a driver the calls change nothing and answer 0.
#include <algorithm>
#include <limits>

#include "pc/machine.h"

namespace pc {

namespace {

int16_t clampToWord(int value) {
    return static_cast<int16_t>(std::clamp<int>(value, std::numeric_limits<int16_t>::min(),
                                                std::numeric_limits<int16_t>::max()));
}

int saturatingAdd(int counter, int step) {
    const long sum = static_cast<long>(counter) + step;
    return static_cast<int>(std::clamp<long>(sum, std::numeric_limits<int16_t>::min(),
                                             std::numeric_limits<int16_t>::max()));
}

}  // namespace

// 00h: the reset forgets the presses; it leaves the motion counters, which
// the caller reads to drop motion made before.
uint16_t Machine::mouseReset() {
    noteActivity();
    ++mouseCalls_;
    mouseInstalled_ = edge_.mouseAvailable();
    pressCounts_ = {};
    return mouseInstalled_ ? mouse::kInstalled : 0;
}

// 05h.
ButtonPress Machine::mouseButtonPress(uint16_t button) {
    ++mouseCalls_;
    if (!mouseInstalled_) {
        return {0, 0};
    }
    const auto state = static_cast<uint16_t>((leftDown_ ? mouse::kLeftButtonDown : 0) |
                                             (rightDown_ ? mouse::kRightButtonDown : 0));
    uint16_t presses = 0;
    if (button < pressCounts_.size()) {
        presses = pressCounts_[button];
        pressCounts_[button] = 0;
    }
    return {state, presses};
}

// 0Bh.
MotionCounters Machine::mouseMotion() {
    ++mouseCalls_;
    const MotionCounters counters{clampToWord(motionX_), clampToWord(motionY_)};
    motionX_ = 0;
    motionY_ = 0;
    return counters;
}

void Machine::mousePress(MouseButton button) {
    noteActivity();
    if (!mouseInstalled_) {
        return;
    }
    const auto index = static_cast<std::size_t>(button);
    if (pressCounts_[index] < std::numeric_limits<uint16_t>::max()) {
        ++pressCounts_[index];
    }
    (button == MouseButton::Left ? leftDown_ : rightDown_) = true;
}

void Machine::mouseRelease(MouseButton button) {
    noteActivity();
    (button == MouseButton::Left ? leftDown_ : rightDown_) = false;
}

void Machine::mouseMotion(int dx, int dy) {
    noteActivity();
    if (!mouseInstalled_) {
        return;
    }
    motionX_ = saturatingAdd(motionX_, dx);
    motionY_ = saturatingAdd(motionY_, dy);
}

}  // namespace pc
