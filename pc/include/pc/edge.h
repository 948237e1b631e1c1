#pragma once

#include <cstdint>
#include <span>

#include "pc/facts.h"

namespace pc {

enum class MouseButton : uint8_t { Left = 0, Right = 1 };

// Where the host delivers input into the emulated PC.
class InputSink {
  public:
    virtual ~InputSink() = default;
    // Bytes as DOS reads them from the keyboard: a character, or 00h and a
    // scan code for an extended key. Ctrl-C is 03h.
    virtual void keyBytes(std::span<const uint8_t> bytes) = 0;
    virtual void mousePress(MouseButton button) = 0;
    virtual void mouseRelease(MouseButton button) = 0;
    // Motion in mickeys, positive to the right and downwards (16 per text row).
    virtual void mouseMotion(int dx, int dy) = 0;
    // No more input will ever come (redirected input at its end).
    virtual void inputEnded() = 0;
};

// The text screen as the emulated display shows it.
struct ScreenView {
    std::span<const uint8_t> cells;  // 80 x 25 cells of (character, attribute)
    uint8_t cursorRow = 0;
    uint8_t cursorColumn = 0;
    bool cursorVisible = true;  // false when bit 5 of the start scan line is set
    bool blinkEnabled = true;   // bit 5 of the mode control register; off: bright backgrounds
    uint8_t borderColour = 0;
    // false until the program first positions, clears or writes the screen:
    // until then console output belongs at the shell's cursor (line mode).
    bool screenMode = false;
};

struct WriteResult {
    bool ok = false;
    uint16_t value = 0;  // bytes written, or the DOS error code on failure
};

// The host side of the emulated PC: where input comes from and where the
// console, the screen and the printer go. Three edges exist: the terminal,
// the plain stream (redirected standard input, no screen) and the script that
// tests drive.
class Edge {
  public:
    virtual ~Edge() = default;

    // Delivers whatever input has arrived, waiting at most waitMs for some
    // (waitMs < 0: until something arrives or the input ends).
    virtual void pumpInput(InputSink& sink, int waitMs) = 0;
    // Whether a mouse driver is installed: the terminal reports mouse events.
    virtual bool mouseAvailable() const = 0;

    // Whether DOS handle 1 is the console (true) or redirected (false).
    virtual bool stdoutIsConsole() const = 0;
    // Handle 1 when redirected: the bytes unchanged.
    virtual WriteResult writeStdout(std::span<const uint8_t> bytes) = 0;
    // Console output written before the screen is taken over (line mode):
    // the terminal shows it at the shell's cursor. The emulated buffer gets
    // the same bytes as well.
    virtual void lineModeOutput(std::span<const uint8_t> bytes) = 0;
    virtual void bell() = 0;
    // Shows the screen; called whenever the program waits for input and at
    // the end. Only changed cells need to be sent.
    virtual void present(const ScreenView& screen) = 0;

    // DOS handle 4, the printer.
    virtual WriteResult writePrinter(std::span<const uint8_t> bytes) = 0;

    // The program has ended: give the host back as it was found. The screen
    // was presented just before.
    virtual void finish() = 0;
};

}  // namespace pc
