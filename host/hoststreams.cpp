#include "host/hoststreams.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "pc/fdwrite.h"

namespace host {

namespace {

constexpr int kPrinterDescriptor = 4;
constexpr int kFirstPrivateDescriptor = 10;  // above what a shell redirects by habit
constexpr std::size_t kReadChunk = 4096;

// Moves descriptor 4 out of the way; gives the descriptor that now stands for
// the printer, or -1 when 4 was not open.
int takePrinterDescriptor() {
    if (::fcntl(kPrinterDescriptor, F_GETFD) < 0) {
        return -1;
    }
    const int moved = ::fcntl(kPrinterDescriptor, F_DUPFD_CLOEXEC, kFirstPrivateDescriptor);
    if (moved < 0) {
        // No descriptor free above 4: keep 4 itself, which stays taken, so
        // nothing opened later can land on it.
        ::fcntl(kPrinterDescriptor, F_SETFD, FD_CLOEXEC);
        return kPrinterDescriptor;
    }
    ::close(kPrinterDescriptor);
    return moved;
}

// Puts /dev/null on each of standard input, output and error that is not
// open: a descriptor opened later (the terminal, a pipe, the export file)
// would otherwise take its number and be read or written as that stream.
void fillClosedStandardStreams() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0) {
            continue;
        }
        // The lowest free descriptor is fd, the ones below it being open.
        const int opened = ::open("/dev/null", O_RDWR);
        if (opened >= 0 && opened != fd) {
            ::close(opened);
        }
    }
}

}  // namespace

HostStreams HostStreams::claim() {
    HostStreams streams;
    streams.printerFd_ = takePrinterDescriptor();
    fillClosedStandardStreams();
    streams.stdinTerminal_ = ::isatty(STDIN_FILENO) == 1;
    streams.stdoutTerminal_ = ::isatty(STDOUT_FILENO) == 1;
    return streams;
}

pc::WriteResult HostStreams::writeStdout(std::span<const uint8_t> bytes) const {
    return pc::writeToDescriptor(STDOUT_FILENO, bytes);
}

pc::WriteResult HostStreams::writePrinter(std::span<const uint8_t> bytes) const {
    if (printerFd_ < 0) {
        return {false, pc::kErrorInvalidHandle};
    }
    return pc::writeToDescriptor(printerFd_, bytes);
}

void StreamInput::pump(pc::InputSink& sink, int waitMs) {
    if (ended_) {
        return;
    }
    pollfd watched{fd_, POLLIN, 0};
    int ready = 0;
    do {
        ready = ::poll(&watched, 1, waitMs);
    } while (ready < 0 && errno == EINTR);
    if (ready == 0) {
        return;
    }
    std::array<uint8_t, kReadChunk> chunk{};
    ssize_t n = -1;
    if (ready > 0) {
        do {
            n = ::read(fd_, chunk.data(), chunk.size());
        } while (n < 0 && errno == EINTR);
    }
    if (n > 0) {
        sink.keyBytes(std::span<const uint8_t>(chunk.data(), static_cast<std::size_t>(n)));
        return;
    }
    if (n < 0 && errno == EAGAIN) {
        return;
    }
    // End of file, or a descriptor that can no longer be read: no key will
    // ever come from it.
    ended_ = true;
    sink.inputEnded();
}

}  // namespace host
