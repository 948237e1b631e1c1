// Whole writes to host descriptors, as DOS function 40h reports them: a
// file that fills, failures, and a non-blocking descriptor that is full.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <string>

#include "pc/fdwrite.h"
#include "support/bytes.h"
#include "support/childprocess.h"
#include "support/slowreader.h"

namespace {

using pc::WriteResult;
using namespace testing_support;

constexpr int kSmallestPipe = 4096;  // bytes, far less than the text written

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

// A pipe whose reader is slow, its write end non-blocking: the write waits
// for room each time the pipe is full and takes every byte.
TEST(WriteToDescriptor, AFullNonBlockingPipeIsWaitedOnUntilEveryByteIsTaken) {
    Pipe pipe;
    ASSERT_GE(pipe.write, 0);
    ::fcntl(pipe.write, F_SETPIPE_SZ, kSmallestPipe);
    ::fcntl(pipe.write, F_SETFL, ::fcntl(pipe.write, F_GETFL) | O_NONBLOCK);
    std::string text;
    for (int line = 0; text.size() < 20000; ++line) {
        text += "line " + std::to_string(line) + "\r\n";
    }
    SlowReader reader(pipe.read);
    const WriteResult written = pc::writeToDescriptor(pipe.write, bytesOf(text));
    pipe.closeWrite();
    EXPECT_TRUE(written.ok);
    EXPECT_EQ(written.value, text.size());
    EXPECT_EQ(reader.finish(), text);
}

// A reader gone is still a failure, not a wait, on a non-blocking pipe too.
TEST(WriteToDescriptor, ANonBlockingPipeWithoutAReaderFails) {
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    Pipe pipe;
    ASSERT_GE(pipe.write, 0);
    pipe.closeRead();
    ::fcntl(pipe.write, F_SETFL, ::fcntl(pipe.write, F_GETFL) | O_NONBLOCK);
    const WriteResult written = pc::writeToDescriptor(pipe.write, bytesOf("x"));
    std::signal(SIGPIPE, previous);
    EXPECT_FALSE(written.ok);
    EXPECT_EQ(written.value, pc::kErrorAccessDenied);
}

}  // namespace
