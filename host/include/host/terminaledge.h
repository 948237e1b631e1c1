#pragma once

#include <termios.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "host/hoststreams.h"
#include "host/terminalglyphs.h"
#include "host/terminalguard.h"
#include "host/terminalinfo.h"
#include "host/terminalinput.h"
#include "host/terminalmouse.h"
#include "pc/edge.h"
#include "pc/machine.h"

namespace host {

// The terminal front end: the emulated screen drawn on the terminal of
// standard output (or, when standard output is redirected, on /dev/tty), keys
// and the mouse from the terminal of standard input, or keys from redirected
// standard input as DOS reads them. Until the program first takes over the
// screen its console output goes to the shell's cursor; the full screen is set
// up at the first present of the screen. The terminal is given back on every
// way out: finish, the destructor, and the signals that end or crash the
// process; and while the process is stopped from outside, taking it again and
// redrawing the whole screen as it goes on.
class TerminalEdge : public pc::Edge {
  public:
    // The edge, or null when neither standard input nor standard output is a
    // terminal, or the terminal cannot be set up, or keys come from a stream
    // and the terminal cannot place the cursor (no usable TERM). With keys
    // from a terminal that cannot, keys still come raw and the line-mode
    // output shows; the first screen operation ends the program (ProgramEnded
    // with a non-zero code) with a line on standard error.
    static std::unique_ptr<TerminalEdge> open(const HostStreams& streams);
    ~TerminalEdge() override;
    TerminalEdge(const TerminalEdge&) = delete;
    TerminalEdge& operator=(const TerminalEdge&) = delete;

    void pumpInput(pc::InputSink& sink, int waitMs) override;
    bool mouseAvailable() const override { return mouseOn_; }
    bool stdoutIsConsole() const override { return streams_.stdoutIsTerminal(); }
    pc::WriteResult writeStdout(std::span<const uint8_t> bytes) override {
        return streams_.writeStdout(bytes);
    }
    void lineModeOutput(std::span<const uint8_t> bytes) override;
    void bell() override;
    void present(const pc::ScreenView& screen) override;
    pc::WriteResult writePrinter(std::span<const uint8_t> bytes) override {
        return streams_.writePrinter(bytes);
    }
    void finish() override;

  private:
    struct Screen;  // the ncurses side, set up at the first present
    using Clock = std::chrono::steady_clock;

    explicit TerminalEdge(const HostStreams& streams);
    bool setUp();
    void pumpStream(pc::InputSink& sink, int waitMs);
    void pumpTerminal(pc::InputSink& sink, int waitMs);
    bool deliver(const std::vector<TerminalEvent>& events, pc::InputSink& sink);
    bool enterScreen();
    [[noreturn]] void endForNoScreen();
    void registerScreen();
    void leaveScreen();
    bool drawChangedCells(const pc::ScreenView& view);
    void drawRow(int screenRow, std::size_t first, std::size_t last, const uint8_t* rowCells,
                 bool blinkEnabled);
    void refreshScreen();
    bool placeView();
    void handleResize();
    void writeTerminal(std::string_view bytes) const;

    HostStreams streams_;
    bool keysFromTerminal_ = false;  // standard input is the terminal; else StreamInput
    int screenFd_ = -1;              // the terminal the screen is drawn on
    bool ownsScreenFd_ = false;      // opened /dev/tty
    TerminalGuard guard_;
    termios runModes_{};  // the modes while the program runs

    TerminalInfo info_;
    TextGlyphs textGlyphs_ = TextGlyphs::ofCurrentLocale();  // for line-mode output

    StreamInput streamInput_;
    TerminalInput input_;
    Clock::time_point escapeDeadline_{};  // when waiting bytes count as complete
    MouseTracker mouse_;
    bool mouseOn_ = false;  // mouse reporting switched on
    bool inputEnded_ =
        false;  // the terminal's input has gone (end of file or error): no more reads

    std::unique_ptr<Screen> screen_;  // null until the first present, and again after the end
    // The screen's set-up failed once (newterm refused the terminal): it is
    // not tried again, and the screen operations that follow draw nothing.
    bool screenFailed_ = false;
    std::array<uint8_t, pc::kColumns * pc::kRows * 2> shown_{};  // the cells the terminal shows
    // Whether shown_ holds what the program drew: false from the set-up until
    // the first present, and when the view has moved; the next present then
    // draws every cell.
    bool shownValid_ = false;
    bool shownBlink_ = true;  // the blink mode shown_ was drawn in (blink, else bright backgrounds)
    // The PC's cursor at the last present: its cell and whether it is shown.
    int cursorRow_ = 0;
    int cursorColumn_ = 0;
    bool cursorVisible_ = false;
    int cursorShown_ = -1;  // what the terminal's cursor is: -1 unknown, 0 hidden, 1 shown
    int viewRow_ = 0;       // the screen's row and column at the terminal's top left
    int viewColumn_ = 0;
    bool finished_ = false;  // finish has given the terminal back; later calls do nothing
};

}  // namespace host
