#pragma once

#include <cstddef>
#include <cstdint>

#include "docimage/layout.h"

// The DOS program file that carries an image: a 64-byte MZ header, then the
// load module (the image), which DOS places at 100h of the program segment.
// Code, data and stack all use the prefix's own segment, as a COM program does.
namespace docimage::programfile {

// Offsets in the file header.
inline constexpr std::size_t kSignature = 0x00;  // "MZ"
inline constexpr std::size_t kLastPageBytes = 0x02;
inline constexpr std::size_t kPages = 0x04;
inline constexpr std::size_t kRelocationCount = 0x06;
inline constexpr std::size_t kHeaderParagraphs = 0x08;
inline constexpr std::size_t kMinExtraParagraphs = 0x0A;
inline constexpr std::size_t kMaxExtraParagraphs = 0x0C;
inline constexpr std::size_t kStackSegment = 0x0E;
inline constexpr std::size_t kStackPointer = 0x10;
inline constexpr std::size_t kChecksum = 0x12;
inline constexpr std::size_t kEntryOffset = 0x14;
inline constexpr std::size_t kCodeSegment = 0x16;
inline constexpr std::size_t kRelocationTable = 0x18;
inline constexpr std::size_t kOverlayNumber = 0x1A;

inline constexpr std::size_t kHeaderSize = 64;
inline constexpr std::size_t kPageSize = 512;
inline constexpr std::size_t kParagraphSize = 16;

// The values every file of this format holds.
inline constexpr uint8_t kSignatureBytes[2] = {0x4D, 0x5A};
inline constexpr uint16_t kHeaderParagraphCount = kHeaderSize / kParagraphSize;
// Relative to the load module, which DOS puts 10h paragraphs after the
// prefix: FFF0h is the prefix's own segment.
inline constexpr uint16_t kPrefixSegment = 0xFFF0;
inline constexpr uint16_t kEntryPoint = layout::kEntryJumpAt;
inline constexpr uint16_t kInitialStack = layout::kStackTop;
inline constexpr uint16_t kMaxExtra = 0xFFFF;
inline constexpr uint16_t kRelocationTableOffset = 0x40;
// Load module and extra memory together fill the 64 KiB segment.
inline constexpr uint16_t kSegmentParagraphs = 0x1000;

// The three header fields that follow from a file's sizes.
struct ComputedFields {
    uint16_t lastPageBytes;       // file size mod 512
    uint16_t pages;               // file size / 512, rounded up
    uint16_t minExtraParagraphs;  // 1000h - image paragraphs, rounded up
};

constexpr ComputedFields computedFields(std::size_t imageSize) {
    const std::size_t fileSize = kHeaderSize + imageSize;
    const std::size_t imageParagraphs = (imageSize + kParagraphSize - 1) / kParagraphSize;
    return {static_cast<uint16_t>(fileSize % kPageSize),
            static_cast<uint16_t>((fileSize + kPageSize - 1) / kPageSize),
            static_cast<uint16_t>(kSegmentParagraphs - imageParagraphs)};
}

}  // namespace docimage::programfile
