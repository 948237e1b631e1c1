#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "pc/facts.h"

namespace pc {

// One text buffer: kTextBufferCells cells of (character, attribute), row by
// row from offset 0; writes past its end are dropped, reads there give 0.
class TextBuffer {
  public:
    static constexpr std::size_t kBytes = kTextBufferCells * kCellBytes;

    // The byte at offset, or 0 past the end.
    uint8_t read(uint16_t offset) const { return offset < kBytes ? bytes_[offset] : 0; }
    void write(uint16_t offset, uint8_t value) {
        if (offset < kBytes) {
            bytes_[offset] = value;
        }
    }
    uint8_t character(int row, int column) const { return read(cellOffset(row, column)); }
    uint8_t attribute(int row, int column) const {
        return read(static_cast<uint16_t>(cellOffset(row, column) + 1));
    }
    std::span<const uint8_t> bytes() const { return bytes_; }
    // The offset of a cell's character; its attribute is the byte after.
    static uint16_t cellOffset(int row, int column) {
        return static_cast<uint16_t>(row * kRowBytes + column * kCellBytes);
    }
    // Every cell a blank in the normal attribute, as DOS leaves the screen.
    void fillBlank() {
        for (std::size_t at = 0; at < kBytes; at += kCellBytes) {
            bytes_[at] = kBlank;
            bytes_[at + 1] = kNormalAttribute;
        }
    }

  private:
    std::array<uint8_t, kBytes> bytes_{};
};

}  // namespace pc
