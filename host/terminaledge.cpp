// Taking the terminal and giving it back.
#include "host/terminaledge.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "host/terminalglyphs.h"
#include "pc/fdwrite.h"
#include "terminalscreen.h"

namespace host {

namespace {

// xterm's mouse modes: 1000 presses and releases, 1003 every motion as well,
// 1006 the SGR encoding, which has no limit on rows and columns.
constexpr std::string_view kMouseOn = "\033[?1000h\033[?1003h\033[?1006h";
constexpr std::string_view kMouseOff = "\033[?1006l\033[?1003l\033[?1000l";
// The exit status when the screen cannot be shown.
constexpr uint8_t kNoScreenStatus = 1;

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

}  // namespace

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
    info_ = readTerminalInfo(screenFd_);
    // With keys from a stream the program runs headless instead.
    if (!info_.placesCursor && !keysFromTerminal_) {
        return false;
    }
    if (!guard_.arm(keysFromTerminal_ ? STDIN_FILENO : screenFd_, screenFd_)) {
        return false;
    }
    runModes_ = runModesFrom(guard_.savedModes(), keysFromTerminal_);
    if (!guard_.setModes(runModes_)) {
        guard_.release();
        return false;
    }
    if (keysFromTerminal_ && info_.mouse) {
        // Registered first: a signal between the two still switches it off.
        guard_.made(TerminalChange::Mouse, {std::string(kMouseOff), std::string(kMouseOn), {}});
        writeTerminal(kMouseOn);
        mouseOn_ = true;
    }
    return true;
}

void TerminalEdge::writeTerminal(std::string_view bytes) const {
    pc::writeTextToDescriptor(screenFd_, bytes);
}

bool TerminalEdge::enterScreen() {
    if (screen_) {
        return true;
    }
    if (!info_.placesCursor) {
        endForNoScreen();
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
    // Until a screen has been suspended once, ncurses hands its buffer to the
    // terminal after every cursor move of an update (a page went out in about
    // thirty writes). Suspended and resumed before anything is drawn, each
    // update leaves in one write at its end. The suspension leaves the modes
    // as they are (those newterm found are the run modes); the resume comes
    // before colours are started, so that it has no colours to reset and
    // leaves the terminal's palette alone.
    endwin();
    doupdate();
    if (has_colors() && start_color() == OK) {
        assume_default_colors(COLOR_WHITE, COLOR_BLACK);  // pair 0 is the PC's 07h
        screen->palette.depth = colourDepthFor(COLORS);
    }
    screen->glyphs = cellGlyphs();
    screen_ = std::move(screen);
    screenFailed_ = false;
    shownValid_ = false;
    cursorShown_ = -1;
    // Taken again after a stop, the cursor is left to the redraw.
    guard_.made(TerminalChange::Cursor, {info_.cursorNormal, {}, [] { curs_set(1); }});
    registerScreen();
    return true;
}

// The terminal gives no way to show the screen: the user learns why and how
// to mend it, on one line, once the terminal is as it was found.
void TerminalEdge::endForNoScreen() {
    finish();
    const char* term = std::getenv("TERM");
    const std::string holds =
        term == nullptr ? std::string("is not set") : "is \"" + std::string(term) + "\"";
    std::fprintf(stderr,
                 "%s: the screen needs a terminal that can place the cursor, and TERM %s; set "
                 "TERM to the terminal's type, or redirect standard input\n",
                 program_invocation_short_name, holds.c_str());
    throw pc::ProgramEnded{kNoScreenStatus, false};
}

// Without an alternate screen the program's rows stay on the terminal as they
// are; a signal leaves the cursor below the last that the terminal shows, so
// that the shell goes on on a fresh line. That row depends on the size.
void TerminalEdge::registerScreen() {
    std::string giveBack = info_.screenReset;
    if (!info_.alternateScreen) {
        giveBack += cursorTo(info_, std::min(LINES, pc::kRows) - 1, 0);
        giveBack += kNextLine;
    }
    guard_.made(TerminalChange::Screen,
                {std::move(giveBack), info_.screenEnter, [this] { leaveScreen(); }});
}

void TerminalEdge::finish() {
    if (finished_) {
        return;
    }
    finished_ = true;
    guard_.release();
}

// Back to the shell's screen, the cursor already shown. When the program left
// something on its screen (it ended without clearing it), that stays readable
// on the shell's screen.
void TerminalEdge::leaveScreen() {
    Screen& s = *screen_;
    const int bottom = LINES - 1;
    const TextGlyphs glyphs = screenCopyGlyphs(info_);
    endwin();
    if (shownValid_ && info_.alternateScreen) {
        writeTerminal(screenText(shown_, glyphs));
    } else if (shownValid_ && bottom + viewRow_ < pc::kRows) {
        // endwin has blanked the terminal's bottom row, one of the program's,
        // and left the cursor at its start: it shows again, and the shell
        // goes on below it.
        const auto row = static_cast<std::size_t>(bottom + viewRow_);
        writeTerminal(
            screenText(std::span(shown_).subspan(row * pc::kRowBytes, pc::kRowBytes), glyphs));
    }
    delscreen(s.screen);
    std::fclose(s.out);
    screen_.reset();
}

}  // namespace host
