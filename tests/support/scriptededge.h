#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "pc/edge.h"

namespace testing_support {

// One input event of a script.
struct Event {
    enum class Kind { Keys, Press, Release, Motion, Nothing } kind = Kind::Nothing;
    std::string bytes;  // Keys
    pc::MouseButton button = pc::MouseButton::Left;
    int dx = 0;
    int dy = 0;

    static Event keys(std::string_view b) { return {Kind::Keys, std::string(b), {}, 0, 0}; }
    static Event key(uint8_t c) { return keys(std::string(1, static_cast<char>(c))); }
    static Event extended(uint8_t scan) { return keys(std::string{'\0', static_cast<char>(scan)}); }
    static Event press(pc::MouseButton b) { return {Kind::Press, {}, b, 0, 0}; }
    static Event release(pc::MouseButton b) { return {Kind::Release, {}, b, 0, 0}; }
    static Event motion(int dx, int dy) { return {Kind::Motion, {}, {}, dx, dy}; }
    static Event nothing() { return {}; }
};

// The edge tests drive: every pump of input delivers the next batch of the
// script (one event, unless pushed together); once the script is used up the
// input ends, which ends the program as DOS does on a redirected input.
// Output is captured for the assertions.
class ScriptedEdge : public pc::Edge {
  public:
    // Script.
    ScriptedEdge& push(std::vector<Event> batch) {
        script_.push_back(std::move(batch));
        return *this;
    }
    ScriptedEdge& together(std::initializer_list<Event> batch) { return push(batch); }
    ScriptedEdge& key(uint8_t c) { return push({Event::key(c)}); }
    ScriptedEdge& extended(uint8_t scan) { return push({Event::extended(scan)}); }
    // Each character of text as a key of its own.
    ScriptedEdge& text(std::string_view text) {
        for (char c : text) {
            key(static_cast<uint8_t>(c));
        }
        return *this;
    }
    ScriptedEdge& press(pc::MouseButton b) { return push({Event::press(b)}); }
    ScriptedEdge& release(pc::MouseButton b) { return push({Event::release(b)}); }
    ScriptedEdge& click(pc::MouseButton b) { return push({Event::press(b), Event::release(b)}); }
    ScriptedEdge& motion(int dx, int dy) { return push({Event::motion(dx, dy)}); }
    ScriptedEdge& idle() { return push({Event::nothing()}); }
    std::size_t pendingBatches() const { return script_.size(); }

    // Set-up.
    bool mouse = true;
    bool consoleStdout = true;
    bool printerOpen = true;
    bool printerFails = false;  // every printer write reports a failure
    // When set, it answers every printer write in place of the two flags
    // above: a device that fails part way or takes fewer bytes than asked.
    // The bytes it reports as written are captured.
    std::function<pc::WriteResult(std::span<const uint8_t>)> printerDevice;
    bool stdoutFails = false;

    // Captured output.
    std::string stdoutBytes;    // handle 1 when redirected
    std::string printerBytes;   // handle 4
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
        if (printerDevice) {
            const pc::WriteResult result = printerDevice(bytes);
            if (result.ok) {
                printerBytes.append(bytes.begin(), bytes.begin() + result.value);
            }
            return result;
        }
        if (!printerOpen) {
            return {false, pc::kErrorInvalidHandle};
        }
        if (printerFails) {
            return {false, pc::kErrorAccessDenied};
        }
        printerBytes.append(bytes.begin(), bytes.end());
        return {true, static_cast<uint16_t>(bytes.size())};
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
