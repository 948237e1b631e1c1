#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <functional>
#include <string>

namespace testing_support {

// A pipe whose ends close with it.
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
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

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
    // Everything until the write end is closed.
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
inline int inChild(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

}  // namespace testing_support
