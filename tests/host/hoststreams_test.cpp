// The process's own streams: descriptor 4 as the printer, standard output,
// and keys read from a redirected standard input.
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
#include "support/bytes.h"
#include "support/childprocess.h"
#include "support/machinerig.h"
#include "support/recordingsink.h"

namespace {

using host::HostStreams;
using host::StreamInput;
using pc::WriteResult;
using namespace testing_support;

// ---------------------------------------------------------------------------
// Descriptor 4

TEST(HostStreamsClaim, TheOpenPrinterMovesAwaySoALaterOpenIsNotThePrinter) {
    Pipe printer;
    ASSERT_GE(printer.write, 0);
    // Runs in a child because descriptors are closed and replaced. Each failed step returns its
    // own number, so the status seen by the parent tells which step went wrong.
    const int status = inChild([&] {
        // Only the pipe's write end stays in the child, and on descriptor 4.
        struct stat pipeStat {};
        ::fstat(printer.write, &pipeStat);
        // Parks a copy at 20 or above first. Were the pipe's write end already on 4, dup2 would
        // change nothing and the close after it would lose the printer.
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
        // Five tries cover the worst case, where 0 to 3 are all free and the opens return 0, 1, 2,
        // 3, 4. The files stay open on purpose, as closing one would hand out the same number
        // again.
        for (int tries = 0; tries < 5 && later != 4; ++tries) {
            later = ::open("/dev/null", O_WRONLY);
        }
        if (later != 4) {
            return 4;
        }
        // A write to the new descriptor 4 would also report 14 bytes, since /dev/null accepts
        // everything. Only the text that the parent drains from the pipe shows where they went.
        const WriteResult written = streams.writePrinter(bytesOf("to the printer"));
        if (!written.ok || written.value != 14) {
            return 5;
        }
        // The moved descriptor, the pipe's end at 10 or above, is not passed
        // on to programs run later.
        int moved = -1;
        for (int fd = 10; fd < 1024 && moved < 0; ++fd) {
            struct stat fdStat {};
            // An inode number is unique only within its device, so both are compared; this also
            // passes over any unrelated descriptors the process was given.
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
    // The parent's own write end must go first, because a pipe gives no end of file while any
    // write end is open.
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
        // WriteResult's value has two meanings: the byte count when ok, the DOS error code when
        // not.
        const WriteResult written = streams.writePrinter(bytesOf("x"));
        return !written.ok && written.value == pc::kErrorInvalidHandle ? 0 : 2;
    });
    EXPECT_EQ(status, 0);
}

TEST(HostStreamsClaim, NotesWhetherStandardInputAndOutputAreTerminals) {
    // Both streams are replaced, so the answer doesn't depend on whether the tests were started
    // from a terminal.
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
        // Every write to /dev/full fails for lack of space, and this must come back as access
        // denied. Descriptor 1 no longer leads to the pipe by then, so the parent drains the page
        // alone.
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
// Keys from a stream

TEST(StreamInputPump, DeliversWhatIsThereAndReportsTheEndOnce) {
    Pipe pipe;
    StreamInput input(pipe.read);
    RecordingSink sink;

    // An empty pipe whose write end is open is not an ended one: with a zero wait the pump returns
    // and reports neither keys nor an end.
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
    // The second pump after the end must stay silent, adding no further end and repeating no keys.
    input.pump(sink, -1);
    EXPECT_EQ(sink.ends, 1);
    EXPECT_TRUE(input.ended());
    EXPECT_EQ(sink.keys, keys);
}

TEST(StreamInputPump, ALongInputArrivesWholeAndInOrder) {
    Pipe pipe;
    std::string keys;
    for (int i = 0; i < 10000; ++i) {
        // The pattern repeats every 251 bytes, which does not divide 4096: the second 4 KiB block
        // starts at value 80, not 0, so swapped or repeated blocks would show.
        keys.push_back(static_cast<char>(i % 251));
    }
    // The child has ended before the parent reads anything, so all 10000 bytes must fit in the
    // pipe's buffer. A much larger count would block the writer for good.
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
    // 10000 bytes split into 4096, 4096 and 1808 at best, hence three deliveries or more.
    EXPECT_GE(sink.deliveries, 3);  // at most 4 KiB at a time
    EXPECT_EQ(sink.ends, 1);
}

TEST(StreamInputPump, AClosedDescriptorEndsTheInput) {
    // Opened and closed at once to get a number that no longer names an open file; the pump must
    // take the failure as the end and not wait.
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
        // With the write end closed, the input runs out right after the three bytes.
        in.closeWrite();
        ::dup2(in.read, 0);
        ::dup2(out.write, 1);
        host::PlainEdge edge{HostStreams{}};
        pc::Machine machine(edge);
        if (machine.mouseReset() != 0) {
            return 2;
        }
        // The || operands run left to right, so the keys are taken in order. An extended key comes
        // as two reads, 00h and then its code.
        if (machine.dosInputStatus() != 0xFF || machine.dosDirectInput() != 'x' ||
            machine.dosDirectInput() != 0x00 || machine.dosDirectInput() != 'Q') {
            return 3;
        }
        const std::string text = "Line\r\n";
        machine.dosWrite(pc::kStdoutHandle, bytesOf(text));
        machine.dosCharOut('\a');
        // All keys are used up, so asking for input status again meets the end of the stream,
        // which must end the program as a break.
        const auto end = endingOf([&] { machine.dosInputStatus(); });
        return end && end->byBreak ? 0 : 4;
    });
    EXPECT_EQ(status, 0);
    out.closeWrite();
    EXPECT_EQ(out.drain(), "Line\r\n\a");
}

}  // namespace
