#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pc/edge.h"

namespace testing_support {

// An input sink that keeps what it is given: the key bytes in order, and a
// log of every call ("keys", "press left", "release right", "motion dx dy",
// "ended").
struct RecordingSink : pc::InputSink {
    void keyBytes(std::span<const uint8_t> bytes) override {
        keys.append(bytes.begin(), bytes.end());
        ++deliveries;
        log.push_back("keys");
    }
    void mousePress(pc::MouseButton b) override { log.push_back("press " + name(b)); }
    void mouseRelease(pc::MouseButton b) override { log.push_back("release " + name(b)); }
    void mouseMotion(int dx, int dy) override {
        log.push_back("motion " + std::to_string(dx) + " " + std::to_string(dy));
    }
    void inputEnded() override {
        ++ends;
        log.push_back("ended");
    }
    // Whether nothing but keys came.
    bool onlyKeys() const { return static_cast<std::size_t>(deliveries + ends) == log.size(); }

    std::string keys;
    int deliveries = 0;  // calls of keyBytes
    int ends = 0;
    std::vector<std::string> log;

  private:
    static std::string name(pc::MouseButton b) {
        return b == pc::MouseButton::Left ? "left" : "right";
    }
};

}  // namespace testing_support
