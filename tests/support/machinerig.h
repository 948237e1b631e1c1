#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "pc/machine.h"
#include "support/scriptededge.h"

namespace testing_support {

// A machine on a scripted edge, for the tests of the emulated PC itself.
struct MachineRig {
    explicit MachineRig(pc::DisplayConfig config = {}) : machine(edge, config) {}

    const pc::TextBuffer& shown() const { return machine.textBuffer(machine.displaySegment()); }
    // Row r of the displayed buffer, characters or attributes, columns from..to-1.
    std::string text(int r, int from = 0, int to = pc::kColumns) const {
        std::string out;
        for (int c = from; c < to; ++c) {
            out.push_back(static_cast<char>(shown().character(r, c)));
        }
        return out;
    }
    std::string attributes(int r, int from = 0, int to = pc::kColumns) const {
        std::string out;
        for (int c = from; c < to; ++c) {
            out.push_back(static_cast<char>(shown().attribute(r, c)));
        }
        return out;
    }
    void setCell(int r, int c, uint8_t character, uint8_t attribute) {
        const uint16_t at = pc::TextBuffer::cellOffset(r, c);
        machine.videoWrite(machine.displaySegment(), at, character);
        machine.videoWrite(machine.displaySegment(), static_cast<uint16_t>(at + 1), attribute);
    }
    pc::DosResult write(uint16_t handle, std::string_view bytes) {
        return machine.dosWrite(
            handle,
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    }
    std::pair<int, int> cursor() const {
        const pc::CursorInfo info = machine.biosReadCursor(0);
        return {info.row, info.column};
    }

    ScriptedEdge edge;
    pc::Machine machine;
};

// How an operation ended the program, or nothing when it returned.
template <class Operation>
std::optional<pc::ProgramEnded> endingOf(Operation operation) {
    try {
        operation();
    } catch (const pc::ProgramEnded& end) {
        return end;
    }
    return std::nullopt;
}

}  // namespace testing_support
