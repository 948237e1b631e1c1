#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "console/edge.h"

namespace testing_support {

// One input event of a script.
struct Event {
    enum class Kind { Keys, Press, Release, Motion, Nothing } kind = Kind::Nothing;
    std::string bytes;  // Keys
    console::MouseButton button = console::MouseButton::Left;
    int dx = 0;
    int dy = 0;

    static Event keys(std::string_view b) { return {Kind::Keys, std::string(b), {}, 0, 0}; }
    static Event key(uint8_t c) { return keys(std::string(1, static_cast<char>(c))); }
    static Event extended(uint8_t scan) { return keys(std::string{'\0', static_cast<char>(scan)}); }
    static Event press(console::MouseButton b) { return {Kind::Press, {}, b, 0, 0}; }
    static Event release(console::MouseButton b) { return {Kind::Release, {}, b, 0, 0}; }
    static Event motion(int dx, int dy) { return {Kind::Motion, {}, {}, dx, dy}; }
    static Event nothing() { return {}; }
};

// The edge tests drive: every pump of input delivers the next batch of the
// script (one event, unless pushed together); once the script is used up the
// input ends, which ends the program as DOS does on a redirected input.
// Output is captured for the assertions.
class ScriptedEdge : public console::Edge {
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
    ScriptedEdge& press(console::MouseButton b) { return push({Event::press(b)}); }
    ScriptedEdge& release(console::MouseButton b) { return push({Event::release(b)}); }
    ScriptedEdge& click(console::MouseButton b) {
        return push({Event::press(b), Event::release(b)});
    }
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
    std::function<console::WriteResult(std::span<const uint8_t>)> printerDevice;
    bool stdoutFails = false;

    // Captured output.
    std::string stdoutBytes;    // handle 1 when redirected
    std::string printerBytes;   // handle 4
    std::string lineModeBytes;  // console output before the screen was taken over
    int bells = 0;
    int presents = 0;
    console::ScreenView lastScreen;  // as last presented; its cells are the machine's buffer
    int pumps = 0;
    std::vector<int> pumpWaits;  // the waitMs of every pump, in order
    bool finished = false;

    // console::Edge
    void pumpInput(console::InputSink& sink, int waitMs) override {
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
    console::WriteResult writeStdout(std::span<const uint8_t> bytes) override {
        if (stdoutFails) {
            return {false, console::kErrorAccessDenied};
        }
        stdoutBytes.append(bytes.begin(), bytes.end());
        return {true, static_cast<uint16_t>(bytes.size())};
    }
    void lineModeOutput(std::span<const uint8_t> bytes) override {
        lineModeBytes.append(bytes.begin(), bytes.end());
    }
    void bell() override { ++bells; }
    void present(const console::ScreenView& screen) override {
        ++presents;
        lastScreen = screen;
    }
    console::WriteResult writePrinter(std::span<const uint8_t> bytes) override {
        if (printerDevice) {
            const console::WriteResult result = printerDevice(bytes);
            if (result.ok) {
                printerBytes.append(bytes.begin(), bytes.begin() + result.value);
            }
            return result;
        }
        if (!printerOpen) {
            return {false, console::kErrorInvalidHandle};
        }
        if (printerFails) {
            return {false, console::kErrorAccessDenied};
        }
        printerBytes.append(bytes.begin(), bytes.end());
        return {true, static_cast<uint16_t>(bytes.size())};
    }
    void finish() override { finished = true; }

  private:
    static void deliver(console::InputSink& sink, const Event& e) {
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
