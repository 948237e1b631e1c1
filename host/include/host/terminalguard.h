#pragma once

#include <termios.h>

#include <string_view>

namespace host {

// Gives the terminal back as it was found, on every way out. Arming saves the
// terminal's modes and catches the signals that end the process (SIGHUP,
// SIGINT, SIGQUIT, SIGTERM, SIGUSR1 and the like) or crash it (SIGILL,
// SIGABRT, SIGBUS, SIGFPE, SIGSEGV): their handler writes the prepared reset
// string, restores the saved modes and re-raises the signal with its default
// action. SIGWINCH only makes resizeFd readable. One guard is armed at a time.
class TerminalGuard {
  public:
    TerminalGuard() = default;
    TerminalGuard(const TerminalGuard&) = delete;
    TerminalGuard& operator=(const TerminalGuard&) = delete;
    ~TerminalGuard() { release(); }

    // False when fd is no terminal or another guard is armed.
    bool arm(int fd);
    bool armed() const { return armed_; }
    const termios& savedModes() const;
    // Sets the terminal's modes; release puts the saved ones back.
    bool setModes(const termios& modes) const;
    // What the signal handler writes to the terminal before it restores the
    // modes (at most 511 bytes; more is cut).
    void prepareReset(std::string_view bytes);
    // Readable once the terminal has changed size.
    int resizeFd() const;
    // Whether the size changed since the last call; empties resizeFd.
    bool takeResize() const;
    // Restores the saved modes and the signal handlers found at arming.
    void release();

  private:
    bool armed_ = false;
};

}  // namespace host
