// Key reading and the mouse: every wait for the user but the line editor's
// polls the keyboard and then the mouse driver, and gives one KeyCode. The
// mouse comes out as the codes of Up, Down and PgDn and as a code whose low
// byte is ESC's, so no caller deals with the mouse.
#include "viewer/viewer.h"

namespace viewer {

namespace {

constexpr int16_t kMotionThreshold = 10;  // mickeys; up to this much is no move

constexpr KeyCode kLeftHeld = pc::scan::kUp;        // pressed and still down when queried
constexpr KeyCode kLeftReleased = pc::scan::kPgDn;  // pressed and already released
constexpr KeyCode kRightPressed = pc::kEsc;         // an extended value that counts as ESC
constexpr KeyCode kMotionDown = pc::scan::kDown;
constexpr KeyCode kMotionUp = pc::scan::kUp;

constexpr KeyCode ordinaryKey(uint8_t character) {
    return static_cast<KeyCode>(kOrdinaryHigh << 8 | character);
}

}  // namespace

// The motion read after the reset drops whatever moved before start-up.
void Viewer::detectMouse() {
    if (machine_.mouseReset() != pc::mouse::kInstalled) {
        return;
    }
    screen.mousePresent = 1;
    machine_.mouseMotion();
}

// One poll pass after another, with no pause between them: a waiting key
// first, then the left button, the right button and the vertical motion,
// each pass ending at the first of them that has something.
KeyCode Viewer::readKey() {
    for (;;) {
        if (machine_.dosInputStatus() == pc::kKeyWaiting) {
            const uint8_t character = machine_.dosDirectInput();
            if (character != pc::kExtendedLead) {
                return ordinaryKey(character);
            }
            return machine_.dosDirectInput();
        }
        if (screen.mousePresent != 1) {
            continue;
        }
        const pc::ButtonPress left = machine_.mouseButtonPress(pc::mouse::kLeftButton);
        if (static_cast<int16_t>(left.pressCount) > 0) {
            return (left.buttonState & pc::mouse::kLeftButtonDown) != 0 ? kLeftHeld : kLeftReleased;
        }
        if (machine_.mouseButtonPress(pc::mouse::kRightButton).pressCount != 0) {
            return kRightPressed;
        }
        const int16_t vertical = machine_.mouseMotion().vertical;
        if (vertical > kMotionThreshold) {
            return kMotionDown;
        }
        if (vertical < -kMotionThreshold) {
            return kMotionUp;
        }
    }
}

}  // namespace viewer
