// Reading keys and mouse reports.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "host/terminaledge.h"

namespace host {

namespace {

// How long a terminal may take between the bytes of one sequence; a lone ESC
// counts as the ESC key after it.
constexpr auto kEscapeDelay = std::chrono::milliseconds(25);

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

}  // namespace host
