#pragma once

#include <cstdint>

// Where things lie in the program segment. The image starts at 100h, below it
// the program segment prefix; the viewer's region 3BAh to 10D2h is the same in
// every image.
namespace docimage::layout {

// Program segment prefix.
inline constexpr uint16_t kCommandTailAt = 0x80;  // length byte, characters, CR
inline constexpr uint16_t kLineBufferAt = 0x80;   // 128 bytes, over the command tail

// The image.
inline constexpr uint16_t kImageAt = 0x100;
inline constexpr uint16_t kEntryJumpAt = 0x100;  // E9h 18h 05h: jump to 61Bh

// DocumentHeader, 103h to 3B9h.
inline constexpr uint16_t kLineCountAt = 0x103;
inline constexpr uint16_t kTextAttrAt = 0x105;
inline constexpr uint16_t kStatusAttrAt = 0x106;
inline constexpr uint16_t kMarkPairsAt = 0x107;  // three (markAttr, markByte) pairs
inline constexpr uint16_t kSpareMarkPairAt = 0x10D;
inline constexpr uint16_t kGeneratorStampAt = 0x10F;
inline constexpr uint16_t kGeneratorStampSize = 16;
inline constexpr uint16_t kExportNameAt = 0x11F;
inline constexpr uint16_t kExportNameSize = 9;
inline constexpr uint16_t kExportNameEndAt = 0x128;  // a zero word
inline constexpr uint16_t kHelpBoxAt = 0x12A;
inline constexpr uint16_t kHelpBoxSize = 656;  // 16 rows of 39 characters and CR LF
inline constexpr uint16_t kHelpBoxRows = 16;
inline constexpr uint16_t kHelpBoxRowChars = 39;

// The viewer's region.
inline constexpr uint16_t kVariablesAt = 0x3BA;  // 68 bytes of start values
inline constexpr uint16_t kVariablesSize = 0x3FE - 0x3BA;

// Fixed texts, 3FEh to 61Ah. The first 8 bytes are output bytes nothing shows.
inline constexpr uint16_t kLineEndAt = 0x3FE;  // CR LF
inline constexpr uint16_t kLineEndLength = 2;
inline constexpr uint16_t kFormFeedsAt = 0x400;  // 0Ch 0Ch
inline constexpr uint16_t kFormFeedsLength = 2;
inline constexpr uint16_t kFindPromptAt = 0x406;
inline constexpr uint16_t kFindPromptLength = 20;
inline constexpr uint16_t kExportQuestionAt = 0x41A;
inline constexpr uint16_t kExportQuestionLength = 68;
inline constexpr uint16_t kPrinterQuestionAt = 0x45E;
inline constexpr uint16_t kPrinterQuestionLength = 22;
inline constexpr uint16_t kWriteErrorMessageAt = 0x474;
inline constexpr uint16_t kWriteErrorMessageLength = 18;
inline constexpr uint16_t kUnknownSwitchMessageAt = 0x486;
inline constexpr uint16_t kUnknownSwitchMessageCountAt = 0x498;  // word, 18
inline constexpr uint16_t kUsageTextAt = 0x49A;
inline constexpr uint16_t kUsageTextCountAt = 0x56D;  // word, 211
inline constexpr uint16_t kStatusTextAt = 0x56F;
inline constexpr uint16_t kStatusTextLength = 79;
inline constexpr uint16_t kPagePromptAt = 0x5BE;
inline constexpr uint16_t kPagePromptCountAt = 0x5C9;  // byte, 11
inline constexpr uint16_t kPauseStatusTextAt = 0x5CA;
inline constexpr uint16_t kTextsEndAt = 0x619;  // two blanks, 619h and 61Ah

// Code and records.
inline constexpr uint16_t kStartupCodeAt = 0x61B;
inline constexpr uint16_t kFirstRecordAt = 0x10D3;

// The stack starts here and grows downwards.
inline constexpr uint16_t kStackTop = 0xFFFE;

}  // namespace docimage::layout
