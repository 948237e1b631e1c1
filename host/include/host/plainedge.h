#pragma once

#include "host/hoststreams.h"
#include "pc/edge.h"

namespace host {

// The headless edge: keys from a redirected standard input, standard output
// and the printer as the process has them, no screen and no mouse.
class PlainEdge : public pc::Edge {
  public:
    explicit PlainEdge(const HostStreams& streams) : streams_(streams) {}

    void pumpInput(pc::InputSink& sink, int waitMs) override { input_.pump(sink, waitMs); }
    bool mouseAvailable() const override { return false; }
    bool stdoutIsConsole() const override { return false; }
    pc::WriteResult writeStdout(std::span<const uint8_t> bytes) override {
        return streams_.writeStdout(bytes);
    }
    void lineModeOutput(std::span<const uint8_t>) override {}
    void bell() override {}
    void present(const pc::ScreenView&) override {}
    pc::WriteResult writePrinter(std::span<const uint8_t> bytes) override {
        return streams_.writePrinter(bytes);
    }
    void finish() override {}

  private:
    HostStreams streams_;
    StreamInput input_;
};

}  // namespace host
