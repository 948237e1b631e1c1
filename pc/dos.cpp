// DOS, interrupt 21h: console output, keyboard input with DOS's Ctrl-C rules,
// the files of the current directory, the printer and the program's end.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>

#include "pc/fdwrite.h"
#include "pc/machine.h"

namespace pc {

namespace {

constexpr mode_t kNewFileMode = 0666;  // before the umask

// A file may only be made in the current directory: no path, no drive, and
// neither of the directory entries "." and "..".
bool plainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\:") == std::string::npos;
}

// The open never waits: on a FIFO that nobody reads it would wait for good,
// so there it fails (ENXIO). The file is blocking once open, so that a FIFO's
// reader gets the whole text. Returns the descriptor, or -1 with errno set.
int openForWriting(const std::string& fileName) {
    const int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK,
                          kNewFileMode);
    if (fd >= 0) {
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0) {
            ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        }
    }
    return fd;
}

uint16_t createErrorFor(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return kErrorPathNotFound;
        case EMFILE:
        case ENFILE:
            return kErrorTooManyOpenFiles;
        case ENXIO:  // a FIFO that nobody reads
        default:
            return kErrorAccessDenied;
    }
}

}  // namespace

// 02h: DOS tests for Ctrl-C before every character it writes.
void Machine::dosCharOut(uint8_t character) {
    noteActivity();
    if (breakPending()) {
        breakTerminate();
    }
    const uint8_t bytes[] = {character};
    if (edge_.stdoutIsConsole()) {
        consoleOut(bytes);
    } else {
        edge_.writeStdout(bytes);
    }
}

// 07h: no Ctrl-C test, so 03h comes back as a character.
uint8_t Machine::dosDirectInput() {
    waitForKey();
    return takeKey();
}

// 08h: as 07h, but a Ctrl-C ends the program.
uint8_t Machine::dosInput() {
    waitForKey();
    const bool scanCode = scanCodeNext_;
    const uint8_t key = takeKey();
    if (key == kCtrlC && !scanCode) {
        breakTerminate();
    }
    return key;
}

// 0Bh: waits a little for input when none is there, so a poll loop sleeps;
// a program that has only polled since the last status call is waiting for
// input, so then the wait lasts until input comes. Ends the program on a
// waiting Ctrl-C or an input that has ended.
uint8_t Machine::dosInputStatus() {
    if (keyboard_.empty() && !inputEnded_) {
        present();
        const int waitMs = onlyPolled_ ? -1 : config_.statusWaitMs;
        onlyPolled_ = true;
        edge_.pumpInput(*this, waitMs);
    }
    if (keyboard_.empty()) {
        if (inputEnded_) {
            breakTerminate();
        }
        return kNoKey;
    }
    if (breakPending()) {
        breakTerminate();
    }
    return kKeyWaiting;
}

// 3Ch: the file is made, or cut to length 0, in the current directory only.
// The attribute is not kept: a host file has none of DOS's attribute bits.
DosResult Machine::dosCreate(const std::string& name, uint16_t /*attribute*/) {
    noteActivity();
    const std::string fileName = name.substr(0, name.find('\0'));
    if (!plainFileName(fileName)) {
        return {false, kErrorAccessDenied};
    }
    uint16_t handle = kFirstFileHandle;
    while (files_.count(handle) != 0) {
        if (handle == std::numeric_limits<uint16_t>::max()) {
            return {false, kErrorTooManyOpenFiles};
        }
        ++handle;
    }
    const int fd = openForWriting(fileName);
    if (fd < 0) {
        return {false, createErrorFor(errno)};
    }
    files_[handle] = fd;
    return {true, handle};
}

// 3Eh: only the handles that 3Ch gave can be closed.
DosResult Machine::dosClose(uint16_t handle) {
    noteActivity();
    const auto file = files_.find(handle);
    if (file == files_.end()) {
        return {false, kErrorInvalidHandle};
    }
    ::close(file->second);
    files_.erase(file);
    return {true, 0};
}

// 40h: handle 1 (the console or the redirected standard output), 4 (the
// printer) and the handles of created files; any other handle is invalid.
DosResult Machine::dosWrite(uint16_t handle, std::span<const uint8_t> bytes) {
    noteActivity();
    WriteResult result;
    if (handle == kStdoutHandle && edge_.stdoutIsConsole()) {
        if (breakPending()) {
            breakTerminate();
        }
        consoleOut(bytes);
        result = {true, dosCount(bytes.size())};
    } else if (handle == kStdoutHandle) {
        result = edge_.writeStdout(bytes);
    } else if (handle == kPrinterHandle) {
        result = edge_.writePrinter(bytes);
    } else if (const auto file = files_.find(handle); file != files_.end()) {
        result = writeToDescriptor(file->second, bytes);
    } else {
        result = {false, kErrorInvalidHandle};
    }
    return {result.ok, result.value};
}

// 4Ch: DOS closes what is still open.
void Machine::dosTerminate(uint8_t exitCode) {
    closeFiles();
    present();
    throw ProgramEnded{exitCode, false};
}

// DOS's end on Ctrl-C: no "^C", the screen and the cursor stay as they are.
void Machine::breakTerminate() {
    closeFiles();
    present();
    throw ProgramEnded{0, true};
}

// DOS's Ctrl-C test: looks at the waiting key only, and takes it when it is
// a Ctrl-C. The scan code of an extended key is never one.
bool Machine::breakPending() {
    if (keyboard_.empty() || scanCodeNext_ || keyboard_.front() != kCtrlC) {
        return false;
    }
    keyboard_.pop_front();
    return true;
}

void Machine::waitForKey() {
    while (keyboard_.empty()) {
        if (inputEnded_) {
            breakTerminate();
        }
        present();
        edge_.pumpInput(*this, -1);
    }
}

uint8_t Machine::takeKey() {
    noteActivity();
    const uint8_t key = keyboard_.front();
    keyboard_.pop_front();
    scanCodeNext_ = key == kExtendedLead && !scanCodeNext_;
    return key;
}

// Console output before the screen is taken over also goes to the shell's
// terminal as it stands.
void Machine::consoleOut(std::span<const uint8_t> bytes) {
    if (!screenMode_ && !bytes.empty()) {
        edge_.lineModeOutput(bytes);
    }
    for (uint8_t character : bytes) {
        consoleChar(character);
    }
}

void Machine::closeFiles() {
    for (const auto& [handle, fd] : files_) {
        ::close(fd);
    }
    files_.clear();
}

// ---------------------------------------------------------------------------
// InputSink: the keyboard and the end of input

void Machine::keyBytes(std::span<const uint8_t> bytes) {
    noteActivity();
    keyboard_.insert(keyboard_.end(), bytes.begin(), bytes.end());
}

void Machine::inputEnded() {
    noteActivity();
    inputEnded_ = true;
}

}  // namespace pc
