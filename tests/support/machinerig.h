#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "pc/machine.h"
#include "support/bytes.h"
#include "support/scriptededge.h"

namespace testing_support {

// The emulated screen as tests read it: the rows of a text buffer as
// text, characters or attributes, one byte per cell.
class ScreenReader {
  public:
    explicit ScreenReader(const pc::TextBuffer& buffer) : buffer_(buffer) {}

    // Row r, columns from..to-1.
    std::string text(int r, int from = 0, int to = pc::kColumns) const {
        return cells(r, from, to, &pc::TextBuffer::character);
    }
    std::string attributes(int r, int from = 0, int to = pc::kColumns) const {
        return cells(r, from, to, &pc::TextBuffer::attribute);
    }
    uint8_t character(int r, int c) const { return buffer_.character(r, c); }
    uint8_t attribute(int r, int c) const { return buffer_.attribute(r, c); }
    const pc::TextBuffer& buffer() const { return buffer_; }

  private:
    std::string cells(int r, int from, int to,
                      uint8_t (pc::TextBuffer::*cell)(int, int) const) const {
        std::string out;
        for (int c = from; c < to; ++c) {
            out.push_back(static_cast<char>((buffer_.*cell)(r, c)));
        }
        return out;
    }

    const pc::TextBuffer& buffer_;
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

// A machine on a scripted edge, for the tests of the emulated PC itself.
struct MachineRig {
    explicit MachineRig(pc::DisplayConfig config = {}) : machine(edge, config) {}
    MachineRig(const MachineRig&) = delete;
    MachineRig& operator=(const MachineRig&) = delete;

    // The buffer at segment, by default the one displayed.
    ScreenReader screen(uint16_t segment = 0) const {
        return ScreenReader(machine.textBuffer(segment == 0 ? machine.displaySegment() : segment));
    }
    void setCell(int r, int c, uint8_t character, uint8_t attribute) {
        const uint16_t at = pc::TextBuffer::cellOffset(r, c);
        machine.videoWrite(machine.displaySegment(), at, character);
        machine.videoWrite(machine.displaySegment(), static_cast<uint16_t>(at + 1), attribute);
    }
    pc::DosResult write(uint16_t handle, std::string_view bytes) {
        return machine.dosWrite(handle, bytesOf(bytes));
    }
    // The cursor's row and column, and its start and end scan lines.
    std::pair<int, int> cursor() const {
        const pc::CursorInfo info = machine.biosReadCursor(0);
        return {info.row, info.column};
    }
    std::pair<int, int> cursorShape() const {
        const pc::CursorInfo info = machine.biosReadCursor(0);
        return {info.startLine, info.endLine};
    }

    ScriptedEdge edge;
    pc::Machine machine;
};

}  // namespace testing_support
