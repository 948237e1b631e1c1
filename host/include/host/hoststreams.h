#pragma once

#include <span>

#include "pc/edge.h"

namespace host {

// The process's own descriptors as DOS handles see them: standard input and
// output, and the printer, which is descriptor 4 as it was when the program
// started.
class HostStreams {
  public:
    // Takes hold of descriptor 4 (moved to a close-on-exec descriptor of its
    // own) so that a descriptor opened later is never mistaken for the
    // printer, and puts /dev/null on a closed standard input, output or error
    // for the same reason. Call first thing in main, before any library opens
    // a file.
    static HostStreams claim();

    bool stdinIsTerminal() const { return stdinTerminal_; }
    bool stdoutIsTerminal() const { return stdoutTerminal_; }
    bool printerOpen() const { return printerFd_ >= 0; }

    // Whole writes: a descriptor that takes fewer bytes is asked again until
    // it fails; a failure after some bytes reports the bytes written.
    pc::WriteResult writeStdout(std::span<const uint8_t> bytes) const;
    pc::WriteResult writePrinter(std::span<const uint8_t> bytes) const;

  private:
    int printerFd_ = -1;           // the printer's own descriptor; -1 when 4 was not open
    bool stdinTerminal_ = false;   // standard input was a terminal at claim
    bool stdoutTerminal_ = false;  // standard output was a terminal at claim
};

// Keys from a redirected standard input, read as DOS reads it: each byte a
// character, 00h followed by a scan code an extended key. The end of the
// input is reported once, through InputSink::inputEnded.
class StreamInput {
  public:
    explicit StreamInput(int fd = 0) : fd_(fd) {}
    void pump(pc::InputSink& sink, int waitMs);
    bool ended() const { return ended_; }

  private:
    int fd_;              // where the keys come from
    bool ended_ = false;  // end of file or a read error reached and reported
};

}  // namespace host
