#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "pc/edge.h"
#include "pc/facts.h"

namespace host {

// A key as DOS reads it from the keyboard: one character, or 00h and a scan
// code.
struct PcKey {
    std::array<uint8_t, 2> bytes{};
    uint8_t length = 0;

    static PcKey character(uint8_t c) { return {{c, 0}, 1}; }
    static PcKey extended(uint8_t scanCode) { return {{0, scanCode}, 2}; }
    std::span<const uint8_t> view() const { return {bytes.data(), length}; }
    bool operator==(const PcKey&) const = default;
};

// One mouse report of the terminal, at a cell counted from 0.
struct MouseReport {
    enum class Action : uint8_t {
        Press,
        Release,
        ReleaseAll,  // the legacy encoding does not say which button went up
        Motion,      // a move, or an event of a button the PC mouse does not have
        WheelUp,
        WheelDown,
    };
    Action action = Action::Motion;
    pc::MouseButton button = pc::MouseButton::Left;
    int row = 0;
    int column = 0;
    bool operator==(const MouseReport&) const = default;
};

struct TerminalEvent {
    enum class Kind : uint8_t { Key, Mouse } kind = Kind::Key;
    PcKey key;
    MouseReport mouse;
    bool operator==(const TerminalEvent&) const = default;

    static TerminalEvent ofKey(PcKey k) { return {Kind::Key, k, {}}; }
    static TerminalEvent ofMouse(MouseReport m) { return {Kind::Mouse, {}, m}; }
};

// Turns the bytes that a terminal sends into PC keys and mouse reports: UTF-8
// characters (as CP437, dropped where CP437 has none), the escape sequences of
// xterm-like terminals and of the Linux console for the function, cursor and
// editing keys with their Shift, Ctrl and Alt forms, ESC followed by a
// character as that character's Alt key, and the mouse reports of the SGR and
// the legacy encodings. Pure: bytes in, events out; the caller keeps the
// time.
class TerminalInput {
  public:
    // The events that these bytes complete. A sequence cut off at the end
    // waits for the next bytes, or for flush.
    std::vector<TerminalEvent> feed(std::span<const uint8_t> bytes);
    // The terminal sent nothing more within the escape delay: a lone ESC is
    // the ESC key, an unfinished sequence is dropped.
    std::vector<TerminalEvent> flush();
    // Whether bytes wait for more (the caller then flushes after the delay).
    bool waiting() const { return !pending_.empty(); }

  private:
    void decode(bool complete, std::vector<TerminalEvent>& events);

    std::vector<uint8_t> pending_;
};

// Watches the terminal's input for its answer to the primary device
// attributes query (ESC [ c): ESC [ ? then digits and semicolons, then c.
// Everything the terminal sent before the query reaches the input before
// that answer. Keeps no more than its place in the answer: a signal handler
// may use it.
class DeviceAnswerWatch {
  public:
    // Whether this byte completes the answer.
    bool take(uint8_t byte);

  private:
    enum class Place : uint8_t { Outside, AfterEsc, AfterBracket, InParameters };
    Place place_ = Place::Outside;
};

}  // namespace host
