#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "pc/edge.h"
#include "support/keyscript.h"

namespace testing_support {

// The printer behind handle 4. It takes every write whole unless a mode
// makes it fail, take one byte short, take nothing or find its descriptor
// closed: on every write, or only on write number onlyWrite (counted from 0),
// the others taken whole. What it reports as taken is kept in bytes.
struct ScriptedPrinter {
    enum class Mode { Works, Fails, WritesShort, TakesNothing, Closed };
    ScriptedPrinter(Mode answer = Mode::Works, std::optional<int> only = {})
        : mode(answer), onlyWrite(only) {}

    Mode mode;
    std::optional<int> onlyWrite;   // unset: the mode answers every write
    std::function<void()> onWrite;  // called as each write arrives, before it is answered
    std::string bytes;
    int writes = 0;  // how many have arrived

    pc::WriteResult write(std::span<const uint8_t> asked) {
        if (onWrite) {
            onWrite();
        }
        const bool answeredByMode = !onlyWrite || *onlyWrite == writes;
        ++writes;
        const auto taken = [&](std::size_t count) {
            bytes.append(asked.begin(), asked.begin() + static_cast<std::ptrdiff_t>(count));
            return pc::WriteResult{true, static_cast<uint16_t>(count)};
        };
        switch (answeredByMode ? mode : Mode::Works) {
            case Mode::Works:
                break;
            case Mode::Fails:
                return {false, pc::kErrorAccessDenied};
            case Mode::WritesShort:
                return taken(asked.empty() ? 0 : asked.size() - 1);
            case Mode::TakesNothing:
                return taken(0);
            case Mode::Closed:
                return {false, pc::kErrorInvalidHandle};
        }
        return taken(asked.size());
    }
};

// The edge tests drive: every pump of input delivers the next batch of the
// script; once the script is used up the input ends, which ends the program
// as DOS does on a redirected input. Output is captured for the assertions.
class ScriptedEdge : public pc::Edge {
  public:
    ScriptedEdge& feed(const Script& script) {
        script_.insert(script_.end(), script.batches.begin(), script.batches.end());
        return *this;
    }
    std::size_t pendingBatches() const { return script_.size(); }

    // Set-up.
    bool mouse = true;
    bool consoleStdout = true;
    bool stdoutFails = false;
    ScriptedPrinter printer;

    // Captured output.
    std::string stdoutBytes;    // handle 1 when redirected
    std::string lineModeBytes;  // console output before the screen was taken over
    int bells = 0;
    int presents = 0;
    pc::ScreenView lastScreen;  // as last presented; its cells are the machine's buffer
    int pumps = 0;
    std::vector<int> pumpWaits;  // the waitMs of every pump, in order
    bool finished = false;

    // pc::Edge
    void pumpInput(pc::InputSink& sink, int waitMs) override {
        ++pumps;
        pumpWaits.push_back(waitMs);
        if (script_.empty()) {
            sink.inputEnded();
            return;
        }
        std::vector<Event> batch = std::move(script_.front());
        script_.pop_front();
        for (const Event& e : batch) {
            deliver(sink, e);
        }
    }
    bool mouseAvailable() const override { return mouse; }
    bool stdoutIsConsole() const override { return consoleStdout; }
    pc::WriteResult writeStdout(std::span<const uint8_t> bytes) override {
        if (stdoutFails) {
            return {false, pc::kErrorAccessDenied};
        }
        stdoutBytes.append(bytes.begin(), bytes.end());
        return {true, static_cast<uint16_t>(bytes.size())};
    }
    void lineModeOutput(std::span<const uint8_t> bytes) override {
        lineModeBytes.append(bytes.begin(), bytes.end());
    }
    void bell() override { ++bells; }
    void present(const pc::ScreenView& screen) override {
        ++presents;
        lastScreen = screen;
    }
    pc::WriteResult writePrinter(std::span<const uint8_t> bytes) override {
        return printer.write(bytes);
    }
    void finish() override { finished = true; }

  private:
    static void deliver(pc::InputSink& sink, const Event& e) {
        switch (e.kind) {
            case Event::Kind::Keys: {
                std::vector<uint8_t> b(e.bytes.begin(), e.bytes.end());
                sink.keyBytes(b);
                break;
            }
            case Event::Kind::Press:
                sink.mousePress(e.button);
                break;
            case Event::Kind::Release:
                sink.mouseRelease(e.button);
                break;
            case Event::Kind::Motion:
                sink.mouseMotion(e.dx, e.dy);
                break;
            case Event::Kind::Nothing:
                break;
        }
    }

    std::deque<std::vector<Event>> script_;
};

}  // namespace testing_support
