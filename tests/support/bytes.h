#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace testing_support {

// The bytes of a text, as the byte interfaces take them.
inline std::span<const uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace testing_support
