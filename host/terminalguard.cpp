#include "host/terminalguard.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

namespace host {

namespace {

// The standard signals whose default action ends the process, but SIGKILL,
// which cannot be caught, and SIGPIPE and SIGXFSZ, which the program ignores
// so that the write fails instead.
constexpr std::array kEndingSignals = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM,   SIGUSR1, SIGUSR2,
                                       SIGALRM, SIGPOLL, SIGPROF, SIGVTALRM, SIGXCPU, SIGILL,
                                       SIGABRT, SIGBUS,  SIGFPE,  SIGSEGV,   SIGSYS,  SIGTRAP};

// CAN ends any escape sequence that a signal may have cut short.
constexpr std::string_view kCancelSequence = "\030";

// The handlers reach only this state. The undo bytes have two slots: a new
// text is written into the slot the handler does not read, then published.
constexpr std::size_t kResetCapacity = 512;
struct ResetText {
    std::array<char, kResetCapacity> bytes{};
    std::size_t length = 0;
};
std::array<ResetText, 2> gReset;
std::atomic<int> gResetSlot{0};
std::atomic<bool> gArmed{false};
int gModesFd = -1;
int gScreenFd = -1;
termios gSavedModes{};
std::array<int, 2> gResizePipe = {-1, -1};
std::array<struct sigaction, kEndingSignals.size()> gPreviousEnding{};
struct sigaction gPreviousResize {};

void writeAll(int fd, const char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(fd, bytes, length);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
}

extern "C" void onEndingSignal(int signalNumber) {
    if (gArmed.load()) {
        const ResetText& reset = gReset[static_cast<std::size_t>(gResetSlot.load())];
        writeAll(gScreenFd, reset.bytes.data(), reset.length);
        ::tcsetattr(gModesFd, TCSANOW, &gSavedModes);
        ::tcflush(gModesFd, TCIFLUSH);
    }
    // SA_RESETHAND has put the default action back; the signal is blocked
    // until this handler returns, and then ends the process as it would have.
    ::raise(signalNumber);
}

extern "C" void onResize(int) {
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(gResizePipe[1], &byte, 1);
    errno = savedErrno;
}

void install(int signalNumber, void (*handler)(int), unsigned flags, struct sigaction* previous) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = static_cast<int>(flags);
    ::sigaction(signalNumber, &action, previous);
}

}  // namespace

bool TerminalGuard::arm(int modesFd, int screenFd) {
    if (armed_ || gArmed.load() || ::tcgetattr(modesFd, &gSavedModes) != 0) {
        return false;
    }
    if (::pipe2(gResizePipe.data(), O_NONBLOCK | O_CLOEXEC) != 0) {
        return false;
    }
    gModesFd = modesFd;
    gScreenFd = screenFd;
    registered_.fill(false);
    gReset[0].length = 0;
    gResetSlot.store(0);
    gArmed.store(true);
    armed_ = true;
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
        install(kEndingSignals[i], onEndingSignal, SA_RESETHAND, &gPreviousEnding[i]);
    }
    install(SIGWINCH, onResize, SA_RESTART, &gPreviousResize);
    return true;
}

const termios& TerminalGuard::savedModes() const {
    return gSavedModes;
}

bool TerminalGuard::setModes(const termios& modes) const {
    return armed_ && ::tcsetattr(gModesFd, TCSADRAIN, &modes) == 0;
}

void TerminalGuard::made(TerminalChange change, ChangeUndo undo) {
    const auto at = static_cast<std::size_t>(change);
    undos_[at] = std::move(undo);
    registered_[at] = true;
    prepareSignalPath();
}

void TerminalGuard::undoChanges() {
    for (std::size_t at = 0; at < undos_.size(); ++at) {
        if (!registered_[at]) {
            continue;
        }
        // Unregistered first: a signal during the undo writes only what is
        // still to be undone.
        registered_[at] = false;
        prepareSignalPath();
        const ChangeUndo& undo = undos_[at];
        if (undo.undo) {
            undo.undo();
        } else {
            writeAll(gScreenFd, undo.giveBack.data(), undo.giveBack.size());
        }
    }
}

// What the signal handlers write: CAN, which ends any escape sequence the
// signal may have cut short, then the undo bytes of every change made.
void TerminalGuard::prepareSignalPath() const {
    std::string bytes(kCancelSequence);
    for (std::size_t at = 0; at < undos_.size(); ++at) {
        if (registered_[at]) {
            bytes += undos_[at].giveBack;
        }
    }
    const int next = 1 - gResetSlot.load();
    ResetText& text = gReset[static_cast<std::size_t>(next)];
    text.length = std::min(bytes.size(), kResetCapacity - 1);
    std::memcpy(text.bytes.data(), bytes.data(), text.length);
    gResetSlot.store(next);
}

int TerminalGuard::resizeFd() const {
    return gResizePipe[0];
}

bool TerminalGuard::takeResize() const {
    bool resized = false;
    std::array<char, 64> drain{};
    while (armed_ && ::read(gResizePipe[0], drain.data(), drain.size()) > 0) {
        resized = true;
    }
    return resized;
}

void TerminalGuard::release() {
    if (!armed_) {
        return;
    }
    undoChanges();
    ::tcsetattr(gModesFd, TCSADRAIN, &gSavedModes);
    // What the program did not read (keys typed ahead, mouse reports sent
    // before reporting stopped, the rest of a sequence) is not the shell's.
    ::tcflush(gModesFd, TCIFLUSH);
    gArmed.store(false);
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
        ::sigaction(kEndingSignals[i], &gPreviousEnding[i], nullptr);
    }
    ::sigaction(SIGWINCH, &gPreviousResize, nullptr);
    ::close(gResizePipe[0]);
    ::close(gResizePipe[1]);
    gResizePipe = {-1, -1};
    gModesFd = -1;
    gScreenFd = -1;
    armed_ = false;
}

}  // namespace host
