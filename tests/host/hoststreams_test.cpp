// The process's own streams: descriptor 4 as the printer, whole writes to
// descriptors, and keys read from a redirected standard input.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "host/hoststreams.h"
#include "host/plainedge.h"
#include "pc/fdwrite.h"
#include "pc/machine.h"
#include "support/machinerig.h"

namespace {

using host::HostStreams;
using host::StreamInput;
using pc::WriteResult;

std::span<const uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

struct Pipe {
    Pipe() {
        int ends[2];
        if (::pipe(ends) == 0) {
            read = ends[0];
            write = ends[1];
        }
    }
    ~Pipe() {
        closeRead();
        closeWrite();
    }
    void closeRead() {
        if (read >= 0) {
            ::close(read);
        }
        read = -1;
    }
    void closeWrite() {
        if (write >= 0) {
            ::close(write);
        }
        write = -1;
    }
    std::string drain() const {
        std::string out;
        std::array<char, 512> chunk{};
        ssize_t n = 0;
        while ((n = ::read(read, chunk.data(), chunk.size())) > 0) {
            out.append(chunk.data(), static_cast<std::size_t>(n));
        }
        return out;
    }
    int read = -1;
    int write = -1;
};

// Runs body in a child process, whose descriptors it may rearrange freely;
// gives the child's exit status (the body's answer, 0 for success).
int inChild(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

// ---------------------------------------------------------------------------
// Descriptor 4

TEST(HostStreamsClaim, TheOpenPrinterMovesAwaySoALaterOpenIsNotThePrinter) {
    Pipe printer;
    ASSERT_GE(printer.write, 0);
    const int status = inChild([&] {
        // Only the pipe's write end stays in the child, and on descriptor 4.
        struct stat pipeStat {};
        ::fstat(printer.write, &pipeStat);
        const int spare = ::fcntl(printer.write, F_DUPFD, 20);
        ::close(printer.read);
        ::close(printer.write);
        if (spare < 0 || ::dup2(spare, 4) != 4) {
            return 1;
        }
        ::close(spare);
        const HostStreams streams = HostStreams::claim();
        if (!streams.printerOpen()) {
            return 2;
        }
        if (::fcntl(4, F_GETFD) >= 0) {
            return 3;  // 4 was left open
        }
        // Opens fill the lowest free descriptors, whatever this process was
        // given below 4, until one lands on 4.
        int later = -1;
        for (int tries = 0; tries < 5 && later != 4; ++tries) {
            later = ::open("/dev/null", O_WRONLY);
        }
        if (later != 4) {
            return 4;
        }
        const WriteResult written = streams.writePrinter(bytesOf("to the printer"));
        if (!written.ok || written.value != 14) {
            return 5;
        }
        // The moved descriptor, the pipe's end at 10 or above, is not passed
        // on to programs run later.
        int moved = -1;
        for (int fd = 10; fd < 1024 && moved < 0; ++fd) {
            struct stat fdStat {};
            if (::fstat(fd, &fdStat) == 0 && fdStat.st_ino == pipeStat.st_ino &&
                fdStat.st_dev == pipeStat.st_dev) {
                moved = fd;
            }
        }
        if (moved < 0 || (::fcntl(moved, F_GETFD) & FD_CLOEXEC) == 0) {
            return 6;
        }
        return 0;
    });
    EXPECT_EQ(status, 0);
    printer.closeWrite();
    EXPECT_EQ(printer.drain(), "to the printer");
}

TEST(HostStreamsClaim, WithoutDescriptorFourThePrinterFailsAsAnInvalidHandle) {
    const int status = inChild([] {
        ::close(4);
        const HostStreams streams = HostStreams::claim();
        if (streams.printerOpen()) {
            return 1;
        }
        const WriteResult written = streams.writePrinter(bytesOf("x"));
        return !written.ok && written.value == pc::kErrorInvalidHandle ? 0 : 2;
    });
    EXPECT_EQ(status, 0);
}

TEST(HostStreamsClaim, NotesWhetherStandardInputAndOutputAreTerminals) {
    const int status = inChild([] {
        Pipe in;
        ::dup2(in.read, 0);
        const int out = ::open("/dev/null", O_WRONLY);
        ::dup2(out, 1);
        const HostStreams streams = HostStreams::claim();
        return !streams.stdinIsTerminal() && !streams.stdoutIsTerminal() ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
}

TEST(HostStreams, StandardOutputWritesTheBytesAndReportsAFullDevice) {
    Pipe out;
    const int status = inChild([&] {
        ::dup2(out.write, 1);
        const HostStreams streams;
        const WriteResult written = streams.writeStdout(bytesOf("page\r\n"));
        if (!written.ok || written.value != 6) {
            return 1;
        }
        const int full = ::open("/dev/full", O_WRONLY);
        ::dup2(full, 1);
        const WriteResult failed = streams.writeStdout(bytesOf("lost"));
        return !failed.ok && failed.value == pc::kErrorAccessDenied ? 0 : 2;
    });
    EXPECT_EQ(status, 0);
    out.closeWrite();
    EXPECT_EQ(out.drain(), "page\r\n");
}

// ---------------------------------------------------------------------------
// Whole writes

// A file size limit makes the host take part of a write and refuse the rest,
// as a disk that fills up does.
TEST(WriteToDescriptor, AWriteCutShortAfterSomeBytesReportsTheBytesTaken) {
    char name[] = "/tmp/short-write-XXXXXX";
    const int fd = ::mkstemp(name);
    ASSERT_GE(fd, 0);
    const int status = inChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{10, 10};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            return 1;
        }
        const WriteResult shortWrite = pc::writeToDescriptor(fd, bytesOf(std::string(100, 's')));
        if (!shortWrite.ok || shortWrite.value != 10) {
            return 2;
        }
        const WriteResult none = pc::writeToDescriptor(fd, bytesOf("x"));
        return !none.ok && none.value == pc::kErrorAccessDenied ? 0 : 3;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(::lseek(fd, 0, SEEK_END), 10);
    ::close(fd);
    ::unlink(name);
}

TEST(WriteToDescriptor, FailuresBeforeAnyByteAreReportedWithTheirCode) {
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    Pipe pipe;
    pipe.closeRead();
    WriteResult written = pc::writeToDescriptor(pipe.write, bytesOf("x"));
    EXPECT_FALSE(written.ok);
    EXPECT_EQ(written.value, pc::kErrorAccessDenied);
    std::signal(SIGPIPE, previous);

    written = pc::writeToDescriptor(-1, bytesOf("x"));
    EXPECT_FALSE(written.ok);
    EXPECT_EQ(written.value, pc::kErrorInvalidHandle);

    const int full = ::open("/dev/full", O_WRONLY);
    written = pc::writeToDescriptor(full, bytesOf("x"));
    ::close(full);
    EXPECT_FALSE(written.ok);
    EXPECT_EQ(written.value, pc::kErrorAccessDenied);
}

TEST(WriteToDescriptor, NothingToWriteIsASuccessOfZero) {
    const int full = ::open("/dev/full", O_WRONLY);
    const WriteResult written = pc::writeToDescriptor(full, {});
    ::close(full);
    EXPECT_TRUE(written.ok);
    EXPECT_EQ(written.value, 0);
}

// ---------------------------------------------------------------------------
// Keys from a stream

struct RecordingSink : pc::InputSink {
    void keyBytes(std::span<const uint8_t> bytes) override {
        keys.append(bytes.begin(), bytes.end());
        ++deliveries;
    }
    void mousePress(pc::MouseButton) override {}
    void mouseRelease(pc::MouseButton) override {}
    void mouseMotion(int, int) override {}
    void inputEnded() override { ++ends; }

    std::string keys;
    int deliveries = 0;
    int ends = 0;
};

TEST(StreamInputPump, DeliversWhatIsThereAndReportsTheEndOnce) {
    Pipe pipe;
    StreamInput input(pipe.read);
    RecordingSink sink;

    input.pump(sink, 0);
    EXPECT_EQ(sink.deliveries, 0);
    EXPECT_EQ(sink.ends, 0);

    const std::string keys("a\0H\x1B", 4);
    ASSERT_EQ(::write(pipe.write, keys.data(), keys.size()), 4);
    input.pump(sink, -1);
    EXPECT_EQ(sink.keys, keys);
    EXPECT_FALSE(input.ended());

    pipe.closeWrite();
    input.pump(sink, -1);
    input.pump(sink, -1);
    EXPECT_EQ(sink.ends, 1);
    EXPECT_TRUE(input.ended());
    EXPECT_EQ(sink.keys, keys);
}

TEST(StreamInputPump, ALongInputArrivesWholeAndInOrder) {
    Pipe pipe;
    std::string keys;
    for (int i = 0; i < 10000; ++i) {
        keys.push_back(static_cast<char>(i % 251));
    }
    const int status = inChild([&] {
        ::close(pipe.read);
        return pc::writeToDescriptor(pipe.write, bytesOf(keys)).value == 10000 ? 0 : 1;
    });
    pipe.closeWrite();
    EXPECT_EQ(status, 0);

    StreamInput input(pipe.read);
    RecordingSink sink;
    while (!input.ended()) {
        input.pump(sink, -1);
    }
    EXPECT_EQ(sink.keys, keys);
    EXPECT_GE(sink.deliveries, 3);  // at most 4 KiB at a time
    EXPECT_EQ(sink.ends, 1);
}

TEST(StreamInputPump, AClosedDescriptorEndsTheInput) {
    int fd = ::open("/dev/null", O_RDONLY);
    ::close(fd);
    StreamInput input(fd);
    RecordingSink sink;
    input.pump(sink, -1);
    EXPECT_TRUE(input.ended());
    EXPECT_EQ(sink.ends, 1);
}

// ---------------------------------------------------------------------------
// The plain-stream edge under the machine: redirected keys, headless screen.

TEST(PlainEdgeRun, KeysFromStandardInputThenItsEndBreaks) {
    Pipe out;
    const int status = inChild([&] {
        Pipe in;
        const std::string keys("x\0Q", 3);
        if (::write(in.write, keys.data(), keys.size()) != 3) {
            return 1;
        }
        in.closeWrite();
        ::dup2(in.read, 0);
        ::dup2(out.write, 1);
        host::PlainEdge edge{HostStreams{}};
        pc::Machine machine(edge);
        if (machine.mouseReset() != 0) {
            return 2;
        }
        if (machine.dosInputStatus() != 0xFF || machine.dosDirectInput() != 'x' ||
            machine.dosDirectInput() != 0x00 || machine.dosDirectInput() != 'Q') {
            return 3;
        }
        const std::string text = "Line\r\n";
        machine.dosWrite(pc::kStdoutHandle, bytesOf(text));
        machine.dosCharOut('\a');
        const auto end = testing_support::endingOf([&] { machine.dosInputStatus(); });
        return end && end->byBreak ? 0 : 4;
    });
    EXPECT_EQ(status, 0);
    out.closeWrite();
    EXPECT_EQ(out.drain(), "Line\r\n\a");
}

}  // namespace
