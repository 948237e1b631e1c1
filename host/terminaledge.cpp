#include "host/terminaledge.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>

#include "host/terminalcolours.h"
#include "host/terminalglyphs.h"

// Included last: its macros must not reach the headers above.
#include <ncursesw/curses.h>

namespace host {

namespace {

// xterm's mouse modes: 1000 presses and releases, 1003 every motion as well,
// 1006 the SGR encoding, which has no limit on rows and columns.
constexpr std::string_view kMouseOn = "\033[?1000h\033[?1003h\033[?1006h";
constexpr std::string_view kMouseOff = "\033[?1006l\033[?1003l\033[?1000l";
// CAN ends any escape sequence that a signal may have cut short.
constexpr std::string_view kCancelSequence = "\030";
constexpr std::string_view kBellCharacter = "\a";

// How long a terminal may take between the bytes of one sequence; a lone ESC
// counts as the ESC key after it.
constexpr auto kEscapeDelay = std::chrono::milliseconds(25);

constexpr int kNoColourPair = -1;
constexpr int kTerminalColours = 16;

// The modes while the program runs: keys from the terminal come raw (Ctrl-C
// is the character 03h); with keys from a stream the terminal keeps its
// signals but neither echoes nor waits for lines. Output goes out as it is,
// CR and LF included.
termios runModesFrom(const termios& saved, bool rawKeys) {
    termios modes = saved;
    if (rawKeys) {
        cfmakeraw(&modes);
    } else {
        modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
        modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    }
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    return modes;
}

// A time to wait until, or none (wait as long as it takes).
class Deadline {
  public:
    static Deadline after(int milliseconds) {
        if (milliseconds < 0) {
            return {};
        }
        return Deadline(std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds));
    }
    static Deadline at(std::chrono::steady_clock::time_point when) { return Deadline(when); }

    // What is left of it, for poll: -1 without a deadline.
    int millisecondsLeft() const {
        if (!set_) {
            return -1;
        }
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(when_ - std::chrono::steady_clock::now());
        return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
    }
    bool passed() const { return millisecondsLeft() == 0; }

  private:
    Deadline() = default;
    explicit Deadline(std::chrono::steady_clock::time_point when) : set_(true), when_(when) {}

    bool set_ = false;
    std::chrono::steady_clock::time_point when_{};
};

int earlier(int a, int b) {
    if (a < 0) {
        return b;
    }
    return b < 0 ? a : std::min(a, b);
}

}  // namespace

struct TerminalEdge::Screen {
    FILE* out = nullptr;
    SCREEN* screen = nullptr;
    ColourDepth depth = ColourDepth::None;
    std::array<int, kTerminalColours * kTerminalColours> pairs{};  // by foreground, background
};

std::unique_ptr<TerminalEdge> TerminalEdge::open(const HostStreams& streams) {
    std::unique_ptr<TerminalEdge> edge(new TerminalEdge(streams));
    if (!edge->setUp()) {
        return nullptr;
    }
    return edge;
}

TerminalEdge::TerminalEdge(const HostStreams& streams) : streams_(streams) {}

TerminalEdge::~TerminalEdge() {
    finish();
    if (ownsScreenFd_) {
        ::close(screenFd_);
    }
}

bool TerminalEdge::setUp() {
    keysFromTerminal_ = streams_.stdinIsTerminal();
    if (streams_.stdoutIsTerminal()) {
        screenFd_ = STDOUT_FILENO;
    } else if (keysFromTerminal_) {
        screenFd_ = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        ownsScreenFd_ = screenFd_ >= 0;
    }
    if (screenFd_ < 0) {
        return false;
    }
    const std::optional<TerminalInfo> info = readTerminalInfo(screenFd_);
    if (!info) {
        return false;
    }
    info_ = *info;
    if (!guard_.arm(keysFromTerminal_ ? STDIN_FILENO : screenFd_)) {
        return false;
    }
    runModes_ = runModesFrom(guard_.savedModes(), keysFromTerminal_);
    if (!guard_.setModes(runModes_)) {
        guard_.release();
        return false;
    }
    if (keysFromTerminal_ && info_.mouse) {
        writeTerminal(kMouseOn);
        mouseOn_ = true;
    }
    guard_.prepareReset(signalReset());
    return true;
}

// What the signal path writes: the sequences that undo what is switched on.
std::string TerminalEdge::signalReset() const {
    std::string reset(kCancelSequence);
    if (mouseOn_) {
        reset += kMouseOff;
    }
    if (screen_) {
        reset += info_.screenReset;
    }
    return reset;
}

void TerminalEdge::writeTerminal(std::string_view bytes) const {
    while (!bytes.empty()) {
        const ssize_t written = ::write(screenFd_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// ---- Input ----

void TerminalEdge::pumpInput(pc::InputSink& sink, int waitMs) {
    if (finished_ || inputEnded_) {
        return;
    }
    if (keysFromTerminal_) {
        pumpTerminal(sink, waitMs);
    } else {
        pumpStream(sink, waitMs);
    }
}

// Keys from redirected standard input; the wait also watches for a resize.
void TerminalEdge::pumpStream(pc::InputSink& sink, int waitMs) {
    const Deadline deadline = Deadline::after(waitMs);
    for (;;) {
        std::array<pollfd, 2> fds = {{{STDIN_FILENO, POLLIN, 0}, {guard_.resizeFd(), POLLIN, 0}}};
        const int ready = ::poll(fds.data(), fds.size(), deadline.millisecondsLeft());
        if (ready < 0 && errno != EINTR) {
            streamInput_.pump(sink, waitMs);
            return;
        }
        if (ready > 0 && fds[1].revents != 0 && guard_.takeResize()) {
            handleResize();
        }
        if (ready > 0 && fds[0].revents != 0) {
            streamInput_.pump(sink, 0);
            return;
        }
        if (deadline.passed()) {
            return;
        }
    }
}

// Keys and mouse reports from the terminal. A sequence cut short waits for
// its rest until the escape delay has passed, across calls.
void TerminalEdge::pumpTerminal(pc::InputSink& sink, int waitMs) {
    const Deadline deadline = Deadline::after(waitMs);
    for (;;) {
        int wait = deadline.millisecondsLeft();
        if (input_.waiting()) {
            wait = earlier(wait, Deadline::at(escapeDeadline_).millisecondsLeft());
        }
        std::array<pollfd, 2> fds = {{{STDIN_FILENO, POLLIN, 0}, {guard_.resizeFd(), POLLIN, 0}}};
        const int ready = ::poll(fds.data(), fds.size(), wait);
        if (ready > 0 && fds[1].revents != 0 && guard_.takeResize()) {
            handleResize();
        }
        bool delivered = false;
        if (ready > 0 && fds[0].revents != 0) {
            std::array<uint8_t, 256> bytes{};
            const ssize_t count = ::read(STDIN_FILENO, bytes.data(), bytes.size());
            if (count > 0) {
                delivered = deliver(
                    input_.feed(std::span(bytes.data(), static_cast<std::size_t>(count))), sink);
                escapeDeadline_ = Clock::now() + kEscapeDelay;
            } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
                inputEnded_ = true;  // the terminal has gone
                sink.inputEnded();
                return;
            }
        }
        if (input_.waiting() && Clock::now() >= escapeDeadline_) {
            delivered = deliver(input_.flush(), sink) || delivered;
        }
        if (delivered || deadline.passed()) {
            return;
        }
    }
}

bool TerminalEdge::deliver(const std::vector<TerminalEvent>& events, pc::InputSink& sink) {
    for (const TerminalEvent& event : events) {
        if (event.kind == TerminalEvent::Kind::Key) {
            sink.keyBytes(event.key.view());
        } else if (mouseOn_) {
            mouse_.deliver(event.mouse, sink);
        }
    }
    return !events.empty();
}

// ---- Output ----

void TerminalEdge::lineModeOutput(std::span<const uint8_t> bytes) {
    if (!finished_ && !screen_) {
        writeTerminal(lineModeText(bytes));
    }
}

void TerminalEdge::bell() {
    if (screen_) {
        beep();
    } else if (!finished_) {
        writeTerminal(kBellCharacter);
    }
}

void TerminalEdge::present(const pc::ScreenView& view) {
    if (finished_ || !view.screenMode || !enterScreen()) {
        return;
    }
    const int row = std::min<int>(view.cursorRow, pc::kRows - 1);
    const int column = std::min<int>(view.cursorColumn, pc::kColumns - 1);
    const bool cursorMoved =
        row != cursorRow_ || column != cursorColumn_ || view.cursorVisible != cursorVisible_;
    cursorRow_ = row;
    cursorColumn_ = column;
    cursorVisible_ = view.cursorVisible;
    const bool cellsChanged =
        !shownValid_ || view.blinkEnabled != shownBlink_ ||
        !std::equal(view.cells.begin(),
                    view.cells.begin() +
                        static_cast<std::ptrdiff_t>(std::min(view.cells.size(), shown_.size())),
                    shown_.begin());
    if (cellsChanged) {
        drawChangedCells(view);
    }
    if (cellsChanged || cursorMoved) {
        refreshScreen();
    }
}

bool TerminalEdge::enterScreen() {
    if (screen_) {
        return true;
    }
    if (screenFailed_) {
        return false;
    }
    screenFailed_ = true;  // until the set-up below has succeeded
    auto screen = std::make_unique<Screen>();
    const int fd = ::fcntl(screenFd_, F_DUPFD_CLOEXEC, 0);
    screen->out = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
    if (screen->out == nullptr) {
        if (fd >= 0) {
            ::close(fd);
        }
        return false;
    }
    screen->screen = newterm(nullptr, screen->out, screen->out);
    if (screen->screen == nullptr) {
        std::fclose(screen->out);
        return false;
    }
    // ncurses keeps the modes it finds as the ones to return to, and this
    // program's own run modes as the ones to draw in.
    if (keysFromTerminal_) {
        raw();
    } else {
        cbreak();
    }
    noecho();
    nonl();
    guard_.setModes(runModes_);
    def_prog_mode();
    typeahead(-1);  // draw whole screens even while keys wait
    if (has_colors() && start_color() == OK) {
        assume_default_colors(COLOR_WHITE, COLOR_BLACK);  // pair 0 is the PC's 07h
        screen->depth = colourDepthFor(COLORS);
    }
    screen->pairs.fill(kNoColourPair);
    screen_ = std::move(screen);
    screenFailed_ = false;
    shownValid_ = false;
    cursorShown_ = -1;
    guard_.prepareReset(signalReset());
    return true;
}

void TerminalEdge::drawChangedCells(const pc::ScreenView& view) {
    const bool all = !shownValid_ || view.blinkEnabled != shownBlink_;
    const std::size_t cells = std::min(view.cells.size(), shown_.size()) / 2;
    for (std::size_t i = 0; i < cells; ++i) {
        const uint8_t character = view.cells[2 * i];
        const uint8_t attribute = view.cells[2 * i + 1];
        if (all || shown_[2 * i] != character || shown_[2 * i + 1] != attribute) {
            drawCell(static_cast<int>(i) / pc::kColumns, static_cast<int>(i) % pc::kColumns,
                     character, attribute, view.blinkEnabled);
            shown_[2 * i] = character;
            shown_[2 * i + 1] = attribute;
        }
    }
    shownValid_ = true;
    shownBlink_ = view.blinkEnabled;
}

void TerminalEdge::drawCell(int row, int column, uint8_t character, uint8_t attribute,
                            bool blinkEnabled) {
    Screen& s = *screen_;
    const CellStyle style = cellStyle(attribute, blinkEnabled, s.depth);
    int pair = 0;
    if (s.depth != ColourDepth::None) {
        int& cached = s.pairs[static_cast<std::size_t>(style.foreground * kTerminalColours +
                                                       style.background)];
        if (cached == kNoColourPair) {
            cached = std::max(alloc_pair(style.foreground, style.background), 0);
        }
        pair = cached;
    }
    attr_t attributes = A_NORMAL;
    attributes |= style.bold ? A_BOLD : A_NORMAL;
    attributes |= style.blink ? A_BLINK : A_NORMAL;
    attributes |= style.reverse ? A_REVERSE : A_NORMAL;
    const std::array<wchar_t, 2> text = {static_cast<wchar_t>(glyphOf(character)), L'\0'};
    cchar_t cell{};
    setcchar(&cell, text.data(), attributes, static_cast<short>(pair), nullptr);
    // The bottom-right cell reports an error (the cursor cannot move past it)
    // although it is drawn; a cell beyond a smaller terminal is left out.
    mvwadd_wch(stdscr, row, column, &cell);
}

// Shows the part of the 80 x 25 screen that fits the terminal, the cursor
// where the emulated cursor is when it is visible there. The screen is drawn
// into the terminal's own window, not into a pad of its own: shown_ already
// keeps every cell, and a pad would hold another 56 KiB copy.
void TerminalEdge::refreshScreen() {
    const int rows = std::min(LINES, pc::kRows);
    const int columns = std::min(COLS, pc::kColumns);
    if (rows <= 0 || columns <= 0) {
        return;
    }
    const int show = cursorVisible_ && cursorRow_ < rows && cursorColumn_ < columns ? 1 : 0;
    if (show != cursorShown_) {
        curs_set(show);
        cursorShown_ = show;
    }
    if (cursorRow_ < rows && cursorColumn_ < columns) {
        wmove(stdscr, cursorRow_, cursorColumn_);
    }
    wnoutrefresh(stdscr);
    doupdate();
}

void TerminalEdge::handleResize() {
    winsize size{};
    if (!screen_ || ::ioctl(screenFd_, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 ||
        size.ws_col == 0) {
        return;
    }
    resizeterm(size.ws_row, size.ws_col);
    // The cells a smaller terminal cut off come back from what was shown.
    if (shownValid_) {
        for (std::size_t i = 0; i < shown_.size() / 2; ++i) {
            drawCell(static_cast<int>(i) / pc::kColumns, static_cast<int>(i) % pc::kColumns,
                     shown_[2 * i], shown_[2 * i + 1], shownBlink_);
        }
    }
    clearok(curscr, TRUE);
    refreshScreen();
}

// ---- Ends ----

void TerminalEdge::finish() {
    if (finished_) {
        return;
    }
    finished_ = true;
    const bool mouseWasOn = mouseOn_;
    if (mouseOn_) {
        writeTerminal(kMouseOff);
        mouseOn_ = false;
    }
    leaveScreen();
    if (mouseWasOn) {
        ::tcflush(STDIN_FILENO, TCIFLUSH);  // mouse reports sent before reporting stopped
    }
    guard_.release();
}

// Back to the shell's screen. When the program left something on its screen
// (it ended without clearing it), that stays readable on the shell's screen.
void TerminalEdge::leaveScreen() {
    if (!screen_) {
        return;
    }
    Screen& s = *screen_;
    curs_set(1);
    endwin();
    if (info_.alternateScreen && shownValid_) {
        writeTerminal(screenText(shown_));
    }
    delscreen(s.screen);
    std::fclose(s.out);
    screen_.reset();
    guard_.prepareReset(signalReset());
}

}  // namespace host
