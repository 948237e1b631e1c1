#pragma once

#include <cstdint>

// The characters the program file gives a meaning of its own.
namespace docimage {

// A TAB in a line record stands for 8 blanks wherever it stands: in the
// export, in the print and on the page.
inline constexpr uint8_t kTab = 0x09;
inline constexpr uint16_t kTabWidth = 8;
inline constexpr uint8_t kBlank = 0x20;  // also what separates the command tail's arguments
inline constexpr uint8_t kCarriageReturn = 0x0D;  // ends the command tail

}  // namespace docimage
