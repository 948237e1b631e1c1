#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "pc/edge.h"

// Scripted input: a Script is the input of successive pumps of the edge,
// each a batch of events that arrive together. The pieces below give one
// batch each (typed gives one per character) and join with +.
namespace testing_support {

// One input event.
struct Event {
    enum class Kind { Keys, Press, Release, Motion, Nothing } kind = Kind::Nothing;
    std::string bytes;  // Keys
    pc::MouseButton button = pc::MouseButton::Left;
    int dx = 0;
    int dy = 0;

    static Event keys(std::string_view b) { return {Kind::Keys, std::string(b), {}, 0, 0}; }
    static Event key(uint8_t c) { return keys(std::string(1, static_cast<char>(c))); }
    static Event extended(uint8_t scan) {
        return keys(std::string{static_cast<char>(pc::kExtendedLead), static_cast<char>(scan)});
    }
    static Event press(pc::MouseButton b) { return {Kind::Press, {}, b, 0, 0}; }
    static Event release(pc::MouseButton b) { return {Kind::Release, {}, b, 0, 0}; }
    static Event motion(int dx, int dy) { return {Kind::Motion, {}, {}, dx, dy}; }
};

struct Script {
    std::vector<std::vector<Event>> batches;
};

inline Script& operator+=(Script& first, const Script& second) {
    first.batches.insert(first.batches.end(), second.batches.begin(), second.batches.end());
    return first;
}
inline Script operator+(Script first, const Script& second) {
    return first += second;
}

inline Script times(int count, const Script& script) {
    Script out;
    for (int i = 0; i < count; ++i) {
        out += script;
    }
    return out;
}

// Events that arrive in one pump.
inline Script together(std::initializer_list<Event> events) {
    return {{std::vector<Event>(events)}};
}
inline Script together(const std::vector<Event>& events) {
    return {{events}};
}
// A key with a character, and an extended key by its scan code.
inline Script chr(uint8_t character) {
    return together({Event::key(character)});
}
inline Script ext(uint8_t scanCode) {
    return together({Event::extended(scanCode)});
}
// Each character of text as a key of its own.
inline Script typed(std::string_view text) {
    Script script;
    for (char c : text) {
        script += chr(static_cast<uint8_t>(c));
    }
    return script;
}
inline Script press(pc::MouseButton b) {
    return together({Event::press(b)});
}
inline Script release(pc::MouseButton b) {
    return together({Event::release(b)});
}
// A press and its release between two pumps.
inline Script click(pc::MouseButton b) {
    return together({Event::press(b), Event::release(b)});
}
inline Script motion(int dx, int dy) {
    return together({Event::motion(dx, dy)});
}
// A pump that brings nothing.
inline Script idle() {
    return {{{}}};
}

}  // namespace testing_support
