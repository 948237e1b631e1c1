#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "pc/edge.h"

namespace pc {

// Writes the bytes to a host descriptor as DOS function 40h reports it: the
// write is repeated until every byte is taken or it fails (EINTR retried; a
// full non-blocking descriptor is waited on until it has room). A
// failure after some bytes is a short count, as DOS reports a full disk; a
// failure before any byte is a failure with the DOS error code.
WriteResult writeToDescriptor(int fd, std::span<const uint8_t> bytes);

// A count of bytes as DOS reports it: one word, so at most kLargestCount.
uint16_t dosCount(std::size_t bytes);

}  // namespace pc
