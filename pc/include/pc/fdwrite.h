#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "pc/edge.h"

namespace pc {

// Writes the bytes to a host descriptor as DOS function 40h reports it: the
// write is repeated until every byte is taken or it fails (EINTR retried; a
// full non-blocking descriptor is waited on until it has room). A
// failure after some bytes is a short count, as DOS reports a full disk; a
// failure before any byte is a failure with the DOS error code. It calls
// only write and poll and allocates nothing, so a signal handler may use it.
WriteResult writeToDescriptor(int fd, std::span<const uint8_t> bytes);
// Text, as its bytes.
inline WriteResult writeTextToDescriptor(int fd, std::string_view text) {
    return writeToDescriptor(fd, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

// A count of bytes as DOS reports it: one word, so at most kLargestCount.
uint16_t dosCount(std::size_t bytes);

}  // namespace pc
