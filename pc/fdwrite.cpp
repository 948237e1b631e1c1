#include "pc/fdwrite.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>

namespace pc {

namespace {

uint16_t dosErrorFor(int error) {
    return error == EBADF ? kErrorInvalidHandle : kErrorAccessDenied;
}

// A non-blocking descriptor that is full (a pipe whose reader is slow) takes
// more once there is room; the write waits for that. A reader gone shows in
// the write that follows (EPIPE).
void waitForRoom(int fd) {
    pollfd watched{fd, POLLOUT, 0};
    while (::poll(&watched, 1, -1) < 0 && errno == EINTR) {
    }
}

}  // namespace

WriteResult writeToDescriptor(int fd, std::span<const uint8_t> bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            waitForRoom(fd);
            continue;
        }
        if (n <= 0) {
            // A full device (ENOSPC) with nothing taken is reported as a
            // failure too: a success with 0 bytes would let the caller believe
            // its text was kept.
            if (written == 0) {
                return {false, dosErrorFor(n < 0 ? errno : ENOSPC)};
            }
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    return {true, dosCount(written)};
}

uint16_t dosCount(std::size_t bytes) {
    return static_cast<uint16_t>(std::min<std::size_t>(bytes, kLargestCount));
}

}  // namespace pc
