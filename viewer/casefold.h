#pragma once

#include <cstdint>

namespace viewer {

// Bit 5 tells a small letter from its capital: set, A to Z read as a to z.
inline constexpr uint8_t kLowerCaseBit = 0x20;

// Only the capitals A to Z fold, to a to z: every other byte, the neighbours
// '@', '[', '`' and '{' and all bytes from 80h up included, stays as it is.
inline constexpr uint8_t foldCase(uint8_t byte) {
    return byte >= 'A' && byte <= 'Z' ? static_cast<uint8_t>(byte | kLowerCaseBit) : byte;
}

// Only the small letters a to z become capitals; every other byte stays.
inline constexpr uint8_t toCapital(uint8_t byte) {
    return byte >= 'a' && byte <= 'z' ? static_cast<uint8_t>(byte & ~kLowerCaseBit) : byte;
}

}  // namespace viewer
