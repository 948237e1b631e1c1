#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "docimage/segment.h"

namespace docimage {

// The command tail DOS builds from the arguments: no arguments give an empty
// tail; otherwise a blank, the arguments joined by single blanks, at most 126
// characters. Returned as the PSP stores it: length byte, characters, CR.
std::vector<uint8_t> commandTail(const std::vector<std::string>& arguments);

struct LoadResult {
    bool loaded = false;
    std::string refusal;  // why the file was refused, when it was
};

// Loads a program file of the image format into the segment the way DOS does:
// the MZ header is checked, the load module is copied to 100h, the program
// segment prefix is built below it with the command tail at 80h. A file that
// fails a check is refused and the segment is left cleared.
LoadResult loadProgram(std::span<const uint8_t> file, std::span<const uint8_t> tail,
                       Segment& segment);

}  // namespace docimage
