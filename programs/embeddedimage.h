#pragma once

#include <cstddef>

// The bytes of the program's own image file, embedded at build time.
namespace programs {
extern const unsigned char kImage[];
extern const std::size_t kImageSize;
}  // namespace programs
