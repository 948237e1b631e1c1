#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "console/edge.h"

namespace console {

// PC keyboard scan codes of the extended keys the viewer knows by name.
namespace scan {
inline constexpr uint8_t kF1 = 0x3B;
inline constexpr uint8_t kF10 = 0x44;
inline constexpr uint8_t kShiftF1 = 0x54;
inline constexpr uint8_t kShiftF6 = 0x59;
inline constexpr uint8_t kControlF1 = 0x5E;
inline constexpr uint8_t kAltF1 = 0x68;
inline constexpr uint8_t kHome = 0x47;
inline constexpr uint8_t kUp = 0x48;
inline constexpr uint8_t kPageUp = 0x49;
inline constexpr uint8_t kLeft = 0x4B;
inline constexpr uint8_t kCentre = 0x4C;
inline constexpr uint8_t kRight = 0x4D;
inline constexpr uint8_t kEnd = 0x4F;
inline constexpr uint8_t kDown = 0x50;
inline constexpr uint8_t kPageDown = 0x51;
inline constexpr uint8_t kInsert = 0x52;
inline constexpr uint8_t kDelete = 0x53;
inline constexpr uint8_t kBackTab = 0x0F;
inline constexpr uint8_t kControl2 = 0x03;  // Ctrl-2 / Ctrl-@: the NUL character as a key
inline constexpr uint8_t kAltF = 0x21;
inline constexpr uint8_t kAltH = 0x23;
inline constexpr uint8_t kAlt1 = 0x78;
inline constexpr uint8_t kAlt2 = 0x79;
}  // namespace scan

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
    MouseButton button = MouseButton::Left;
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

}  // namespace console
