#pragma once

#include <cstdint>

namespace viewer {

// Only the capitals A to Z fold, to a to z: every other byte, the neighbours
// '@', '[', '`' and '{' and all bytes from 80h up included, stays as it is.
inline constexpr uint8_t foldCase(uint8_t byte) {
    constexpr uint8_t kLowerCaseBit = 0x20;
    return byte >= 'A' && byte <= 'Z' ? static_cast<uint8_t>(byte | kLowerCaseBit) : byte;
}

}  // namespace viewer
