#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace docimage {

// The program's one 64 KiB segment. Every offset is 16 bits wide and wraps
// as on the 8086, so no access can leave the segment whatever an image holds.
class Segment {
  public:
    static constexpr std::size_t kSize = 0x10000;

    uint8_t byte(uint16_t offset) const { return bytes_[offset]; }
    void setByte(uint16_t offset, uint8_t value) { bytes_[offset] = value; }

    // Little-endian; the high byte of a word at FFFFh is the byte at 0000h.
    uint16_t word(uint16_t offset) const {
        return static_cast<uint16_t>(bytes_[offset] | bytes_[static_cast<uint16_t>(offset + 1)]
                                                          << 8);
    }
    void setWord(uint16_t offset, uint16_t value) {
        bytes_[offset] = static_cast<uint8_t>(value);
        bytes_[static_cast<uint16_t>(offset + 1)] = static_cast<uint8_t>(value >> 8);
    }

    // count bytes from offset on, wrapping at the end of the segment.
    std::vector<uint8_t> read(uint16_t offset, uint16_t count) const {
        std::vector<uint8_t> out(count);
        for (uint16_t i = 0; i < count; ++i) {
            out[i] = bytes_[static_cast<uint16_t>(offset + i)];
        }
        return out;
    }
    void write(uint16_t offset, std::span<const uint8_t> data) {
        if (offset + data.size() <= kSize) {
            std::copy(data.begin(), data.end(), bytes_.begin() + offset);
            return;
        }
        for (std::size_t i = 0; i < data.size(); ++i) {
            bytes_[static_cast<uint16_t>(offset + i)] = data[i];
        }
    }

    // Writes only the blocks that hold something: a segment that was never
    // written (one in static storage, say) keeps its zero pages untouched,
    // which costs the process no memory until the program writes there.
    void clear() {
        for (std::size_t block = 0; block < kSize; block += kClearBlock) {
            uint8_t* begin = bytes_.data() + block;
            if (!allZero(begin)) {
                std::fill(begin, begin + kClearBlock, uint8_t{0});
            }
        }
    }

  private:
    static constexpr std::size_t kClearBlock = 4096;  // a memory page

    // Whether a block holds only zeros, read a word at a time.
    static bool allZero(const uint8_t* block) {
        uint64_t any = 0;
        for (std::size_t at = 0; at < kClearBlock; at += sizeof any) {
            uint64_t word = 0;
            std::memcpy(&word, block + at, sizeof word);
            any |= word;
        }
        return any == 0;
    }

    std::array<uint8_t, kSize> bytes_{};
};

}  // namespace docimage
