#pragma once

#include <termios.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace host {

// The changes the terminal edge makes to the terminal beyond its modes, in
// the order they are taken back: mouse reporting first, so that no report
// comes while the screen is left; the cursor shown before the screen is left,
// as ncurses wants it.
enum class TerminalChange : uint8_t { Mouse, Cursor, Screen };
inline constexpr std::size_t kTerminalChanges =
    static_cast<std::size_t>(TerminalChange::Screen) + 1;

// How one change is taken back.
struct ChangeUndo {
    std::string giveBack;   // the bytes that undo it, written from a signal handler as well
    std::string takeAgain;  // the bytes that make it again when a stopped process goes on
    // The normal end's own way to undo it; without one, giveBack is written.
    std::function<void()> undo;
};

// Gives the terminal back as it was found, on every way out, from one list:
// each change made to the terminal registers its undo here, and the normal
// end (release) and the signal handlers both take back what the list holds.
// Arming saves the terminal's modes and catches the signals that end the
// process (SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1 and the like) or crash it
// (SIGILL, SIGABRT, SIGBUS, SIGFPE, SIGSEGV): their handler writes the undo
// bytes, restores the saved modes, drops the input not read and re-raises the
// signal with its default action. With mouse reporting on, both ways out ask
// the terminal for its attributes after switching reporting off and drop the
// input up to the answer (at most 200 ms), so that no report still on its way
// reaches the shell. SIGWINCH only makes resizeFd readable. One guard is armed at a
// time.
class TerminalGuard {
  public:
    TerminalGuard() = default;
    TerminalGuard(const TerminalGuard&) = delete;
    TerminalGuard& operator=(const TerminalGuard&) = delete;
    ~TerminalGuard() { release(); }

    // modesFd is the terminal whose modes are set, screenFd the one the undo
    // bytes go to (the same terminal, perhaps on another descriptor). False
    // when modesFd is no terminal or another guard is armed.
    bool arm(int modesFd, int screenFd);
    bool armed() const { return armed_; }
    const termios& savedModes() const;
    // Sets the terminal's modes, the ones a stopped process takes again;
    // release puts the saved ones back.
    bool setModes(const termios& modes) const;
    // Registers a change just made, replacing what was registered for it;
    // the bytes of all changes together are cut at 511.
    void made(TerminalChange change, ChangeUndo undo);
    // Readable once the terminal has changed size or was taken again.
    int resizeFd() const;
    // Whether either happened since the last call; empties resizeFd.
    bool takeResize() const;
    // Whether the terminal was taken again after a stop since the last call:
    // what it shows and how its cursor looks are then unknown.
    bool takeContinued() const;
    // Takes back the changes, restores the saved modes, drops the input the
    // program did not read and puts back the signal handlers found at arming.
    void release();

  private:
    // Takes back every registered change in order, the normal way; after
    // mouse reporting, asks for the terminal's answer. True when it did.
    bool undoChanges();
    void prepareSignalPath() const;

    bool armed_ = false;  // arm succeeded and release has not come yet
    // Per change, by its TerminalChange: whether it is made and not yet taken
    // back, and how it is taken back.
    std::array<bool, kTerminalChanges> registered_{};
    std::array<ChangeUndo, kTerminalChanges> undos_{};
};

}  // namespace host
