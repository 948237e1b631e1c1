#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "docimage/layout.h"
#include "docimage/segment.h"

namespace docimage {

// One (attribute, mark byte) pair of the header; the header holds three.
inline constexpr int kMarkPairCount = 3;
struct MarkPair {
    uint8_t markAttr;
    uint8_t markByte;
};

// The header fields, read in place from the loaded segment. Nothing in the
// header is written at run time.
class DocumentHeader {
  public:
    explicit DocumentHeader(const Segment& segment) : segment_(segment) {}

    uint16_t lineCount() const { return segment_.word(layout::kLineCountAt); }
    uint8_t textAttr() const { return segment_.byte(layout::kTextAttrAt); }
    uint8_t statusAttr() const { return segment_.byte(layout::kStatusAttrAt); }
    // index 0, 1 or 2: mark 1, mark 2, mark 3, tested in that order.
    MarkPair markPair(int index) const {
        const auto at = static_cast<uint16_t>(layout::kMarkPairsAt + 2 * index);
        return {segment_.byte(at), segment_.byte(static_cast<uint16_t>(at + 1))};
    }
    // The first pair, in the order they are tested, whose mark byte is this
    // byte; none when the byte is no mark byte.
    std::optional<MarkPair> markFor(uint8_t byte) const {
        for (int index = 0; index < kMarkPairCount; ++index) {
            if (const MarkPair pair = markPair(index); pair.markByte == byte) {
                return pair;
            }
        }
        return std::nullopt;
    }
    // The stored name up to its terminating zero (9 characters in every image).
    std::string exportName() const {
        std::string name;
        for (uint16_t at = layout::kExportNameAt; segment_.byte(at) != 0 && name.size() < 0x100;
             ++at) {
            name.push_back(static_cast<char>(segment_.byte(at)));
        }
        return name;
    }

  private:
    const Segment& segment_;
};

}  // namespace docimage
