#pragma once

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

namespace testing_support {

// A reader that is slower than the writer: on a thread of its own it reads a
// blocking descriptor a little at a time, pausing between reads, until the
// end of file.
class SlowReader {
  public:
    explicit SlowReader(int fd) : thread_([this, fd] { run(fd); }) {}
    SlowReader(const SlowReader&) = delete;
    SlowReader& operator=(const SlowReader&) = delete;
    ~SlowReader() {
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    // Everything read, once the writer has closed its end.
    std::string finish() {
        thread_.join();
        return got_;
    }

  private:
    void run(int fd) {
        char piece[512];
        for (;;) {
            const ssize_t n = ::read(fd, piece, sizeof piece);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return;
            }
            got_.append(piece, static_cast<std::size_t>(n));
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    std::string got_;
    std::thread thread_;
};

}  // namespace testing_support
