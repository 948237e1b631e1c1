#include "host/terminalguard.h"

#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include "host/terminalinput.h"
#include "pc/fdwrite.h"

namespace host {

namespace {

// The standard signals whose default action ends the process, but SIGKILL,
// which cannot be caught, and SIGPIPE and SIGXFSZ, which the program ignores
// so that the write fails instead.
constexpr std::array kEndingSignals = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM,   SIGUSR1, SIGUSR2,
                                       SIGALRM, SIGPOLL, SIGPROF, SIGVTALRM, SIGXCPU, SIGILL,
                                       SIGABRT, SIGBUS,  SIGFPE,  SIGSEGV,   SIGSYS,  SIGTRAP};

// The signals that stop the process from outside (Ctrl-Z typed is a key).
constexpr std::array kStopSignals = {SIGTSTP, SIGTTIN, SIGTTOU};

// CAN ends any escape sequence that a signal may have cut short.
constexpr std::string_view kCancelSequence = "\030";
// The primary device attributes query: the terminal answers it after the
// mouse reports it sent before it took reporting off, so that once the
// answer is in, no report is still on its way. A terminal that does not
// answer costs the whole wait.
constexpr std::string_view kDeviceQuery = "\033[c";
constexpr long kAnswerWaitMs = 200;
constexpr long kNanosecondsPerMs = 1000000;
constexpr long kMsPerSecond = 1000;

// The handlers reach only this state. The prepared bytes have two slots: a
// new text is written into the slot the handler does not read, then
// published.
constexpr std::size_t kResetCapacity = 512;
struct PreparedText {
    std::array<char, kResetCapacity> bytes{};
    std::size_t length = 0;
};
struct Prepared {
    PreparedText giveBack;      // undoes every change made
    PreparedText takeAgain;     // makes them again after a stop
    bool awaitsAnswer = false;  // giveBack ends in the device query: mouse reporting was on
};
std::array<Prepared, 2> gPrepared;
std::atomic<int> gPreparedSlot{0};
std::atomic<bool> gArmed{false};
std::atomic<bool> gGivenBack{false};  // stopped, or continued while in the background
std::atomic<bool> gContinued{false};  // taken again since the last takeContinued
int gModesFd = -1;
int gScreenFd = -1;
termios gSavedModes{};
termios gRunModes{};
std::array<int, 2> gResizePipe = {-1, -1};
std::array<struct sigaction, kEndingSignals.size()> gPreviousEnding{};
std::array<struct sigaction, kStopSignals.size()> gPreviousStop{};
struct sigaction gPreviousContinue {};
struct sigaction gPreviousResize {};

void writeAll(int fd, const PreparedText& text) {
    pc::writeTextToDescriptor(fd, std::string_view(text.bytes.data(), text.length));
}

void store(PreparedText& text, std::string_view bytes) {
    text.length = std::min(bytes.size(), kResetCapacity - 1);
    std::memcpy(text.bytes.data(), bytes.data(), text.length);
}

const Prepared& prepared() {
    return gPrepared[static_cast<std::size_t>(gPreparedSlot.load())];
}

void wakeMainLoop() {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(gResizePipe[1], &byte, 1);
}

long msSince(const timespec& start) {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return (now.tv_sec - start.tv_sec) * kMsPerSecond +
           (now.tv_nsec - start.tv_nsec) / kNanosecondsPerMs;
}

// Reads and drops the terminal's input until its answer to the device query
// has come, or the wait is over. Only poll, read and the clock: a signal
// handler may call it.
void dropUntilAnswer(int fd) {
    timespec start{};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    DeviceAnswerWatch watch;
    std::array<uint8_t, 256> bytes{};
    for (long left = kAnswerWaitMs; left > 0; left = kAnswerWaitMs - msSince(start)) {
        pollfd watched{fd, POLLIN, 0};
        const int ready = ::poll(&watched, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return;
        }
        const ssize_t n = ::read(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        for (ssize_t i = 0; i < n; ++i) {
            if (watch.take(bytes[static_cast<std::size_t>(i)])) {
                return;
            }
        }
    }
}

// What follows the undo bytes on both ways out: the terminal's answer when
// mouse reporting was on, the modes found, and nothing of the input the
// program did not read (keys typed ahead, mouse reports, the rest of a
// sequence) left for the shell. A signal handler may call it.
void settleGivenBack(bool awaitsAnswer, int when) {
    if (awaitsAnswer) {
        dropUntilAnswer(gModesFd);
    }
    ::tcsetattr(gModesFd, when, &gSavedModes);
    ::tcflush(gModesFd, TCIFLUSH);
}

// The terminal as it was found, from a signal handler.
void giveBack() {
    const Prepared& text = prepared();
    writeAll(gScreenFd, text.giveBack);
    settleGivenBack(text.awaitsAnswer, TCSANOW);
}

// The terminal as the program runs it, once the process is the terminal's
// foreground again; the main loop redraws the whole screen.
void takeAgainInForeground() {
    if (!gArmed.load() || !gGivenBack.load() || ::tcgetpgrp(gModesFd) != ::getpgrp()) {
        return;
    }
    ::tcsetattr(gModesFd, TCSANOW, &gRunModes);
    writeAll(gScreenFd, prepared().takeAgain);
    gGivenBack.store(false);
    gContinued.store(true);
    wakeMainLoop();
}

void install(int signalNumber, void (*handler)(int), unsigned flags, struct sigaction* previous) {
    struct sigaction action {};
    action.sa_handler = handler;
    // A stop or a continue is not taken while the terminal is given back or
    // taken again.
    sigemptyset(&action.sa_mask);
    for (const int stop : kStopSignals) {
        sigaddset(&action.sa_mask, stop);
    }
    sigaddset(&action.sa_mask, SIGCONT);
    action.sa_flags = static_cast<int>(flags);
    ::sigaction(signalNumber, &action, previous);
}

extern "C" void onEndingSignal(int signalNumber) {
    if (gArmed.load()) {
        giveBack();
    }
    // SA_RESETHAND has put the default action back; the signal is blocked
    // until this handler returns, and then ends the process as it would have.
    ::raise(signalNumber);
}

extern "C" void onStopSignal(int signalNumber) {
    const int savedErrno = errno;
    if (gArmed.load() && !gGivenBack.load()) {
        giveBack();
        gGivenBack.store(true);
    }
    // The stop itself is the default action's: raised while blocked, it
    // stops the process as it is unblocked, and the process goes on from
    // there once continued.
    struct sigaction stop {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    ::sigaction(signalNumber, &stop, nullptr);
    ::raise(signalNumber);
    sigset_t only{};
    sigemptyset(&only);
    sigaddset(&only, signalNumber);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    install(signalNumber, onStopSignal, SA_RESTART, nullptr);
    // Not stopped after all (an orphaned process group ignores the stop),
    // or continued in the foreground.
    takeAgainInForeground();
    errno = savedErrno;
}

extern "C" void onContinue(int) {
    const int savedErrno = errno;
    takeAgainInForeground();
    errno = savedErrno;
}

extern "C" void onResize(int) {
    const int savedErrno = errno;
    wakeMainLoop();
    errno = savedErrno;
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
    gRunModes = gSavedModes;
    registered_.fill(false);
    gPrepared[0] = {};
    gPreparedSlot.store(0);
    gGivenBack.store(false);
    gContinued.store(false);
    gArmed.store(true);
    armed_ = true;
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
        install(kEndingSignals[i], onEndingSignal, SA_RESETHAND, &gPreviousEnding[i]);
    }
    for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
        install(kStopSignals[i], onStopSignal, SA_RESTART, &gPreviousStop[i]);
    }
    install(SIGCONT, onContinue, SA_RESTART, &gPreviousContinue);
    install(SIGWINCH, onResize, SA_RESTART, &gPreviousResize);
    return true;
}

const termios& TerminalGuard::savedModes() const {
    return gSavedModes;
}

bool TerminalGuard::setModes(const termios& modes) const {
    if (!armed_) {
        return false;
    }
    gRunModes = modes;
    return ::tcsetattr(gModesFd, TCSADRAIN, &modes) == 0;
}

void TerminalGuard::made(TerminalChange change, ChangeUndo undo) {
    const auto at = static_cast<std::size_t>(change);
    undos_[at] = std::move(undo);
    registered_[at] = true;
    prepareSignalPath();
}

bool TerminalGuard::undoChanges() {
    const bool mouseWasOn = registered_[static_cast<std::size_t>(TerminalChange::Mouse)];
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
            pc::writeTextToDescriptor(gScreenFd, undo.giveBack);
        }
    }
    // Asked while the modes are still the program's: the answer neither
    // waits for a line nor echoes.
    if (mouseWasOn) {
        pc::writeTextToDescriptor(gScreenFd, kDeviceQuery);
    }
    return mouseWasOn;
}

// What the signal handlers write: to give the terminal back, CAN, then the
// undo bytes of every change made, in order; to take it again, each change's
// bytes in the opposite order.
void TerminalGuard::prepareSignalPath() const {
    std::string giveBack(kCancelSequence);
    std::string takeAgain;
    for (std::size_t at = 0; at < undos_.size(); ++at) {
        if (registered_[at]) {
            giveBack += undos_[at].giveBack;
            takeAgain.insert(0, undos_[at].takeAgain);
        }
    }
    const bool mouseOn = registered_[static_cast<std::size_t>(TerminalChange::Mouse)];
    if (mouseOn) {
        giveBack += kDeviceQuery;
    }
    const int next = 1 - gPreparedSlot.load();
    Prepared& slot = gPrepared[static_cast<std::size_t>(next)];
    slot.awaitsAnswer = mouseOn;
    store(slot.giveBack, giveBack);
    store(slot.takeAgain, takeAgain);
    gPreparedSlot.store(next);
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

bool TerminalGuard::takeContinued() const {
    return gContinued.exchange(false);
}

void TerminalGuard::release() {
    if (!armed_) {
        return;
    }
    settleGivenBack(undoChanges(), TCSADRAIN);
    gArmed.store(false);
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
        ::sigaction(kEndingSignals[i], &gPreviousEnding[i], nullptr);
    }
    for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
        ::sigaction(kStopSignals[i], &gPreviousStop[i], nullptr);
    }
    ::sigaction(SIGCONT, &gPreviousContinue, nullptr);
    ::sigaction(SIGWINCH, &gPreviousResize, nullptr);
    ::close(gResizePipe[0]);
    ::close(gResizePipe[1]);
    gResizePipe = {-1, -1};
    gModesFd = -1;
    gScreenFd = -1;
    armed_ = false;
}

}  // namespace host
