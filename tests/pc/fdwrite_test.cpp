// Whole writes to a host descriptor that is non-blocking and full.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <span>
#include <string>

#include "pc/fdwrite.h"
#include "support/slowreader.h"

namespace {

constexpr int kSmallestPipe = 4096;  // bytes, far less than the text written

std::span<const uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// A pipe whose reader is slow, its write end non-blocking: the write waits
// for room each time the pipe is full and takes every byte.
TEST(WriteToDescriptor, AFullNonBlockingPipeIsWaitedOnUntilEveryByteIsTaken) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::fcntl(ends[1], F_SETPIPE_SZ, kSmallestPipe);
    ::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) | O_NONBLOCK);
    std::string text;
    for (int line = 0; text.size() < 20000; ++line) {
        text += "line " + std::to_string(line) + "\r\n";
    }
    testing_support::SlowReader reader(ends[0]);
    const pc::WriteResult written = pc::writeToDescriptor(ends[1], bytesOf(text));
    ::close(ends[1]);
    EXPECT_TRUE(written.ok);
    EXPECT_EQ(written.value, text.size());
    EXPECT_EQ(reader.finish(), text);
    ::close(ends[0]);
}

// A reader gone is still a failure, not a wait, on a non-blocking pipe too.
TEST(WriteToDescriptor, ANonBlockingPipeWithoutAReaderFails) {
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    ::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) | O_NONBLOCK);
    const pc::WriteResult written = pc::writeToDescriptor(ends[1], bytesOf("x"));
    ::close(ends[1]);
    std::signal(SIGPIPE, previous);
    EXPECT_FALSE(written.ok);
    EXPECT_EQ(written.value, pc::kErrorAccessDenied);
}

}  // namespace
