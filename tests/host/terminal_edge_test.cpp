// The terminal edge on a real pseudo-terminal: a child process runs the edge
// with the terminal as its standard input and output, and the test plays the
// terminal emulator on the other side, reading what is drawn and typing.

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "host/hoststreams.h"
#include "host/terminaledge.h"
#include "pc/machine.h"
#include "support/bytes.h"
#include "support/recordingsink.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kReady = "<ready>";
constexpr std::string_view kAlternateScreenOn = "\x1b[?1049h";
constexpr std::string_view kAlternateScreenOff = "\x1b[?1049l";
constexpr std::string_view kMouseOn = "\x1b[?1003h";
constexpr std::string_view kMouseOff = "\x1b[?1003l";
constexpr std::string_view kCursorShown = "\x1b[?25h";

using testing_support::bytesOf;

// One step of the terminal's side: once the output holds `awaited` (past the
// previous step's match), act on the terminal.
struct Exchange {
    std::string awaited;
    std::function<void(int master)> action;
};

void type(int master, std::string_view keys) {
    ASSERT_EQ(::write(master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
}

void setSize(int fd, unsigned short rows, unsigned short columns) {
    winsize size{};
    size.ws_row = rows;
    size.ws_col = columns;
    ::ioctl(fd, TIOCSWINSZ, &size);
}

struct PtyRun {
    std::string output;
    int status = 0;
    termios modesBefore{};
    termios modesAfter{};
    bool exchangesDone = false;
};

// Runs body in a child whose standard input and output are the terminal
// (TERM xterm-256color, UTF-8), then gathers all it wrote until it ended.
// The guard time only keeps a broken edge from hanging the test run.
PtyRun runOnPty(const std::function<int()>& body, std::vector<Exchange> exchanges = {},
                unsigned short rows = 25, unsigned short columns = 80) {
    PtyRun run;
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master, 0);
    ::grantpt(master);
    ::unlockpt(master);
    const std::string slaveName = ::ptsname(master);
    // Held open here too, so the terminal and its modes outlive the child.
    const int heldSlave = ::open(slaveName.c_str(), O_RDWR | O_NOCTTY);
    setSize(master, rows, columns);
    ::tcgetattr(heldSlave, &run.modesBefore);

    const pid_t child = ::fork();
    if (child == 0) {
        ::setsid();
        const int slave = ::open(slaveName.c_str(), O_RDWR);  // the controlling terminal
        ::dup2(slave, STDIN_FILENO);
        ::dup2(slave, STDOUT_FILENO);
        ::close(slave);
        ::close(master);
        ::close(heldSlave);
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::setenv("TERM", "xterm-256color", 1);
        ::setenv("LC_ALL", "C.UTF-8", 1);
        std::setlocale(LC_ALL, "");
        ::_exit(body());
    }

    std::size_t next = 0;
    std::size_t searchFrom = 0;
    bool exited = false;
    const auto guard = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < guard) {
        pollfd fd{master, POLLIN, 0};
        if (::poll(&fd, 1, 50) > 0) {
            char buffer[4096];
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n > 0) {
                run.output.append(buffer, static_cast<std::size_t>(n));
            }
        } else if (exited) {
            break;  // ended, and everything it wrote has been read
        }
        while (next < exchanges.size()) {
            const std::size_t at = run.output.find(exchanges[next].awaited, searchFrom);
            if (at == std::string::npos) {
                break;
            }
            searchFrom = at + exchanges[next].awaited.size();
            exchanges[next].action(master);
            ++next;
        }
        if (!exited && ::waitpid(child, &run.status, WNOHANG) == child) {
            exited = true;
        }
    }
    if (!exited) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &run.status, 0);
        ADD_FAILURE() << "the child did not end; it wrote:\n" << run.output;
    }
    run.exchangesDone = next == exchanges.size();
    ::tcgetattr(heldSlave, &run.modesAfter);
    ::close(heldSlave);
    ::close(master);
    return run;
}

bool sameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
           a.c_cflag == b.c_cflag;
}

int exitCodeOf(const PtyRun& run) {
    return WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1;
}

std::unique_ptr<host::TerminalEdge> openEdge() {
    return host::TerminalEdge::open(host::HostStreams::claim());
}

// A screen of blanks in 1Fh with text at a row, as the emulated PC presents
// it once the program has taken the screen over.
struct TestScreen {
    std::vector<uint8_t> cells = std::vector<uint8_t>(pc::kColumns * pc::kRows * 2);

    TestScreen() {
        for (std::size_t i = 0; i < cells.size(); i += 2) {
            cells[i] = ' ';
            cells[i + 1] = 0x1F;
        }
    }
    TestScreen& put(int row, int column, std::string_view text) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            cells[static_cast<std::size_t>((row * pc::kColumns + column) * 2) + 2 * i] =
                static_cast<uint8_t>(text[i]);
        }
        return *this;
    }
    pc::ScreenView view() const {
        pc::ScreenView v;
        v.cells = cells;
        v.cursorRow = 24;
        v.cursorColumn = 34;
        v.cursorVisible = false;
        v.blinkEnabled = false;
        v.screenMode = true;
        return v;
    }
};

// Records the keys that reach the emulated PC.
using testing_support::RecordingSink;

// Pumps until the keys hold `count` bytes or the input ends.
void pumpFor(host::TerminalEdge& edge, RecordingSink& sink, std::size_t count) {
    const auto guard = Clock::now() + std::chrono::seconds(10);
    while (sink.keys.size() < count && sink.ends == 0 && Clock::now() < guard) {
        edge.pumpInput(sink, -1);
    }
}

std::string hex(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        char digits[4];
        std::snprintf(digits, sizeof digits, "%02X ", static_cast<unsigned char>(c));
        out += digits;
    }
    return out;
}

bool pseudoTerminalsAvailable() {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0) {
        return false;
    }
    ::close(master);
    return true;
}

class TerminalEdgeOnPty : public testing::Test {
  protected:
    void SetUp() override {
        if (!pseudoTerminalsAvailable()) {
            GTEST_SKIP() << "no pseudo-terminals here";
        }
    }
};

TEST_F(TerminalEdgeOnPty, LineModeOutputGoesToTheShellsScreen) {
    const PtyRun run = runOnPty([] {
        auto edge = openEdge();
        if (!edge) {
            return 10;
        }
        edge->lineModeOutput(bytesOf("Unknown Parameter.\r\n\x18\x19"));
        edge->finish();
        return 0;
    });
    EXPECT_EQ(exitCodeOf(run), 0);
    EXPECT_NE(run.output.find("Unknown Parameter.\r\n\xe2\x86\x91\xe2\x86\x93"), std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find(kAlternateScreenOn), std::string::npos) << "a screen was set up";
    EXPECT_LT(run.output.find(kMouseOn), run.output.find("Unknown"));
    EXPECT_GT(run.output.rfind(kMouseOff), run.output.find("Unknown"));
    EXPECT_TRUE(sameModes(run.modesBefore, run.modesAfter));
}

// Keys come raw: Ctrl-C is the character 03h, not a signal; Shift-F6 its
// extended code; a lone ESC the ESC key once the terminal pauses.
TEST_F(TerminalEdgeOnPty, KeysArriveAsPcKeyBytes) {
    const PtyRun run = runOnPty(
        [] {
            auto edge = openEdge();
            if (!edge) {
                return 10;
            }
            termios modes{};
            ::tcgetattr(STDIN_FILENO, &modes);
            if ((modes.c_lflag & (ICANON | ISIG | ECHO)) != 0) {
                return 11;
            }
            edge->lineModeOutput(bytesOf(kReady));
            RecordingSink sink;
            pumpFor(*edge, sink, 4);
            edge->lineModeOutput(bytesOf("<got " + hex(sink.keys) + ">"));
            edge->finish();
            return sink.keys == std::string("\x03\x00\x59\x1b", 4) && sink.onlyKeys() ? 0 : 12;
        },
        {{std::string(kReady), [](int master) { type(master, "\x03\x1b[17;2~\x1b"); }}});
    EXPECT_EQ(exitCodeOf(run), 0) << run.output;
    EXPECT_TRUE(sameModes(run.modesBefore, run.modesAfter));
}

// The first screen is drawn whole; the next present sends only the changed
// cell. Leaving keeps what the program last showed readable.
TEST_F(TerminalEdgeOnPty, OnlyChangedCellsAreSentAndTheLastScreenStays) {
    constexpr std::string_view kMarker = "<second present>";
    const PtyRun run = runOnPty([kMarker] {
        auto edge = openEdge();
        if (!edge) {
            return 10;
        }
        TestScreen screen;
        screen.put(0, 36, "June 17").put(24, 1, "ESC:Exit");
        edge->present(screen.view());
        [[maybe_unused]] const ssize_t written =
            ::write(STDOUT_FILENO, kMarker.data(), kMarker.size());
        screen.put(0, 36, "J\xdb");
        edge->present(screen.view());
        edge->finish();
        return 0;
    });
    EXPECT_EQ(exitCodeOf(run), 0);
    const std::size_t marker = run.output.find(kMarker);
    const std::size_t finish = run.output.rfind(kMouseOff);
    const std::size_t leave = run.output.rfind(kAlternateScreenOff);
    ASSERT_NE(marker, std::string::npos);
    ASSERT_NE(leave, std::string::npos);
    ASSERT_LT(marker, finish);
    const std::string first = run.output.substr(0, marker);
    const std::string second =
        run.output.substr(marker + kMarker.size(), finish - marker - kMarker.size());
    const std::string after = run.output.substr(leave);
    EXPECT_NE(first.find("June 17"), std::string::npos);
    EXPECT_NE(first.find("ESC:Exit"), std::string::npos);
    EXPECT_NE(second.find("\xe2\x96\x88"), std::string::npos) << "the full block DBh";
    EXPECT_EQ(second.find("June"), std::string::npos);
    EXPECT_LT(second.size(), 64u) << hex(second);
    EXPECT_NE(after.find("J\xe2\x96\x88ne 17"), std::string::npos)
        << "the last screen is not shown";
    EXPECT_NE(after.find("ESC:Exit"), std::string::npos);
    EXPECT_NE(run.output.rfind(kCursorShown), std::string::npos);
    EXPECT_TRUE(sameModes(run.modesBefore, run.modesAfter));
}

TEST_F(TerminalEdgeOnPty, AClearedScreenLeavesNothingBehind) {
    const PtyRun run = runOnPty([] {
        auto edge = openEdge();
        if (!edge) {
            return 10;
        }
        TestScreen screen;
        screen.put(3, 3, "Psalms  54");
        edge->present(screen.view());
        edge->present(TestScreen().view());
        edge->finish();
        return 0;
    });
    EXPECT_EQ(exitCodeOf(run), 0);
    const std::size_t leave = run.output.rfind(kAlternateScreenOff);
    ASSERT_NE(leave, std::string::npos);
    EXPECT_EQ(run.output.find("Psalms", leave), std::string::npos);
}

// A terminal smaller than the screen shows what fits; growing it redraws at
// once, while the edge waits for a key.
TEST_F(TerminalEdgeOnPty, ASmallTerminalShowsWhatFitsAndAResizeRedraws) {
    constexpr std::string_view kDrawn = "<drawn>";
    const PtyRun run = runOnPty(
        [kDrawn] {
            auto edge = openEdge();
            if (!edge) {
                return 10;
            }
            TestScreen screen;
            screen.put(0, 0, "Top row").put(24, 1, "ESC:Exit").put(0, 70, "far right");
            edge->present(screen.view());
            [[maybe_unused]] const ssize_t written =
                ::write(STDOUT_FILENO, kDrawn.data(), kDrawn.size());
            RecordingSink sink;
            pumpFor(*edge, sink, 1);
            edge->finish();
            return sink.keys == "q" && sink.onlyKeys() ? 0 : 12;
        },
        {{std::string(kDrawn), [](int master) { setSize(master, 25, 80); }},
         {"ESC:Exit", [](int master) { type(master, "q"); }}},
        10, 40);
    EXPECT_EQ(exitCodeOf(run), 0) << run.output;
    EXPECT_TRUE(run.exchangesDone) << "no redraw after the resize:\n" << run.output;
    const std::size_t drawn = run.output.find(kDrawn);
    ASSERT_NE(drawn, std::string::npos);
    const std::string small = run.output.substr(0, drawn);
    const std::string grown = run.output.substr(drawn);
    EXPECT_NE(small.find("Top row"), std::string::npos);
    EXPECT_EQ(small.find("ESC:Exit"), std::string::npos) << "row 24 does not fit 10 rows";
    EXPECT_EQ(small.find("far right"), std::string::npos) << "column 70 does not fit 40";
    EXPECT_NE(grown.find("ESC:Exit"), std::string::npos);
    EXPECT_NE(grown.find("far right"), std::string::npos);
}

struct SignalCase {
    const char* name;
    int signalNumber;
};

void PrintTo(const SignalCase& c, std::ostream* os) {
    *os << c.name;
}

class TerminalEdgeSignals : public testing::TestWithParam<SignalCase> {
  protected:
    void SetUp() override {
        if (!pseudoTerminalsAvailable()) {
            GTEST_SKIP() << "no pseudo-terminals here";
        }
    }
};

// Ended by a signal, or crashed, the process still gives the terminal back:
// mouse off, cursor shown, the shell's screen, the modes it had.
TEST_P(TerminalEdgeSignals, GiveTheTerminalBack) {
    const int signalNumber = GetParam().signalNumber;
    const PtyRun run = runOnPty([signalNumber] {
        auto edge = openEdge();
        if (!edge) {
            return 10;
        }
        edge->present(TestScreen().put(0, 0, "Psalms").view());
        ::raise(signalNumber);
        return 11;
    });
    ASSERT_TRUE(WIFSIGNALED(run.status)) << "status " << run.status << "\n" << run.output;
    EXPECT_EQ(WTERMSIG(run.status), signalNumber);
    const std::size_t drawn = run.output.find("Psalms");
    ASSERT_NE(drawn, std::string::npos);
    const std::string reset = run.output.substr(drawn);
    EXPECT_NE(reset.find(kMouseOff), std::string::npos) << hex(reset);
    EXPECT_NE(reset.find(kCursorShown), std::string::npos);
    EXPECT_NE(reset.find(kAlternateScreenOff), std::string::npos);
    EXPECT_TRUE(sameModes(run.modesBefore, run.modesAfter));
}

INSTANTIATE_TEST_SUITE_P(
    EveryWayOut, TerminalEdgeSignals,
    testing::Values(SignalCase{"interrupt", SIGINT}, SignalCase{"terminate", SIGTERM},
                    SignalCase{"hangUp", SIGHUP}, SignalCase{"segmentationFault", SIGSEGV},
                    SignalCase{"abort", SIGABRT}),
    [](const testing::TestParamInfo<SignalCase>& c) { return std::string(c.param.name); });

// What the terminal still holds once the edge is done, read without waiting
// for a line; the modes given back are restored after.
std::string inputLeftUnread() {
    termios givenBack{};
    ::tcgetattr(STDIN_FILENO, &givenBack);
    termios modes = givenBack;
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    modes.c_cc[VMIN] = 0;
    modes.c_cc[VTIME] = 0;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    std::string left;
    pollfd watched{STDIN_FILENO, POLLIN, 0};
    char bytes[256];
    ssize_t n = 0;
    while (::poll(&watched, 1, 300) > 0 && (n = ::read(STDIN_FILENO, bytes, sizeof bytes)) > 0) {
        left.append(bytes, static_cast<std::size_t>(n));
    }
    ::tcsetattr(STDIN_FILENO, TCSANOW, &givenBack);
    return left;
}

// Mouse reports that the terminal sent before it took reporting off arrive
// after the edge has switched it off; the answer to the device query comes
// after them, and none of them is left for the shell.
TEST_F(TerminalEdgeOnPty, MouseReportsStillOnTheirWayAreDropped) {
    const PtyRun run = runOnPty(
        [] {
            auto edge = openEdge();
            if (!edge || !edge->mouseAvailable()) {
                return 10;
            }
            edge->finish();
            const std::string left = inputLeftUnread();
            std::printf("<left %s>", hex(left).c_str());
            std::fflush(stdout);
            return left.empty() ? 0 : 11;
        },
        {{std::string(kMouseOff),
          [](int master) { type(master, "\x1b[<35;10;5M\x1b[<35;11;5M\x1b[?1;2c"); }}});
    EXPECT_EQ(exitCodeOf(run), 0) << hex(run.output);
    EXPECT_TRUE(run.exchangesDone);
    EXPECT_TRUE(sameModes(run.modesBefore, run.modesAfter));
}

// The destructor alone, without finish, gives the terminal back too.
TEST_F(TerminalEdgeOnPty, TheDestructorGivesTheTerminalBack) {
    const PtyRun run = runOnPty([] {
        auto edge = openEdge();
        if (!edge) {
            return 10;
        }
        edge->present(TestScreen().put(0, 0, "Psalms").view());
        return 0;
    });
    EXPECT_EQ(exitCodeOf(run), 0);
    EXPECT_NE(run.output.rfind(kAlternateScreenOff), std::string::npos);
    EXPECT_NE(run.output.rfind(kMouseOff), std::string::npos);
    EXPECT_TRUE(sameModes(run.modesBefore, run.modesAfter));
}

}  // namespace
