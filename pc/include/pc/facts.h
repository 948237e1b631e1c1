#pragma once

#include <cstdint>

// The facts of the emulated PC that the machine, the host's input parser, the
// viewer and the tests all speak: one name each.
namespace pc {

// The text screen: 80 x 25 cells of (character, attribute).
inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;
inline constexpr int kLastRow = kRows - 1;
inline constexpr int kLastColumn = kColumns - 1;
inline constexpr int kCellBytes = 2;
inline constexpr int kRowBytes = kColumns * kCellBytes;
inline constexpr int kTextBufferCells = 8192;  // each buffer holds far more than the 2000 shown
inline constexpr uint8_t kVideoPage = 0;       // the one display page every BIOS call acts on
inline constexpr uint8_t kBlank = 0x20;
inline constexpr uint8_t kNormalAttribute = 0x07;  // light grey on black, as DOS leaves the screen

// A text attribute: the foreground colour in the low nibble, the background
// in bits 4-6, and bit 7 blinks the cell (or brightens the background while
// blinking is off in the mode control register).
namespace attribute {
inline constexpr uint8_t kForegroundMask = 0x0F;
inline constexpr uint8_t kBaseColourMask = 0x07;  // a colour without its intensity
inline constexpr uint8_t kBrightBit = 0x08;       // a colour's intensity
inline constexpr int kBackgroundShift = 4;
inline constexpr uint8_t kBlinkBit = 0x80;
}  // namespace attribute

// The text buffers and the display ports.
inline constexpr uint16_t kColourSegment = 0xB800;
inline constexpr uint16_t kMonoSegment = 0xB000;
inline constexpr uint16_t kStatusPort = 0x3DA;       // bit 3: vertical retrace in progress
inline constexpr uint16_t kModeControlPort = 0x3D8;  // CGA mode control register
inline constexpr uint8_t kRetraceBit = 0x08;
inline constexpr uint8_t kDisplayInactiveBit = 0x01;  // status port: no display output now
inline constexpr uint8_t kFloatingBus = 0xFF;         // what a read of an absent port gives
inline constexpr uint8_t kText80x25Bit = 0x01;        // mode control: 80 x 25 text
inline constexpr uint8_t kVideoEnableBit = 0x08;      // mode control: video on
inline constexpr uint8_t kBlinkBit = 0x20;            // mode control: bit 7 of an attribute blinks
inline constexpr uint8_t kCursorHiddenBit = 0x20;     // in the cursor's start scan line
inline constexpr uint8_t kBlankWholeWindow = 0;       // scroll line count 0 blanks the window

// The video BIOS: the word preset before function 12h/10h, which an EGA or
// VGA BIOS replaces; its high byte then says whether the mode is monochrome.
inline constexpr uint16_t kEgaInfoPreset = 0x0010;
inline constexpr uint16_t kEgaColourMode = 0x0000;
inline constexpr uint16_t kEgaMonochromeMode = 0x0100;
inline constexpr uint16_t kEgaMemory256k = 0x0003;  // the low byte: the memory fitted
inline constexpr uint8_t kBorderColourMask = 0x0F;  // function 0Bh/00h: the border's colour bits

// The equipment list (interrupt 11h): bits 4-5 are the initial video mode.
namespace equipment {
inline constexpr uint16_t kDiskette = 0x0001;  // one diskette drive: bit 0 set, bits 6-7 zero
inline constexpr int kVideoShift = 4;
inline constexpr uint8_t kVideoMask = 0x03;
inline constexpr uint8_t kVideo80x25 = 2;
inline constexpr uint8_t kVideoMonochrome = 3;  // 80 x 25 on the monochrome adapter
}  // namespace equipment

// The mouse driver (interrupt 33h).
namespace mouse {
inline constexpr uint16_t kInstalled = 0xFFFF;  // function 00h's answer with a driver
inline constexpr uint16_t kLeftButton = 0;      // function 05h's button numbers
inline constexpr uint16_t kRightButton = 1;
inline constexpr uint16_t kLeftButtonDown = 0x0001;  // bits of the button state
inline constexpr uint16_t kRightButtonDown = 0x0002;
inline constexpr int kMickeysPerColumn = 8;
inline constexpr int kMickeysPerRow = 16;
}  // namespace mouse

// DOS handles, counts and error codes.
inline constexpr uint16_t kStdoutHandle = 1;
inline constexpr uint16_t kPrinterHandle = 4;
inline constexpr uint16_t kFirstFileHandle = 5;    // the first handle after the five DOS opens
inline constexpr uint16_t kLargestCount = 0xFFFF;  // a byte count is one word
inline constexpr uint16_t kErrorPathNotFound = 3;
inline constexpr uint16_t kErrorTooManyOpenFiles = 4;
inline constexpr uint16_t kErrorAccessDenied = 5;
inline constexpr uint16_t kErrorInvalidHandle = 6;

// DOS function 0Bh's answers.
inline constexpr uint8_t kKeyWaiting = 0xFF;
inline constexpr uint8_t kNoKey = 0x00;

// Characters as DOS reads and writes them.
inline constexpr uint8_t kExtendedLead = 0x00;  // an extended key reads as 00h, then its scan code
inline constexpr uint8_t kCtrlC = 0x03;
inline constexpr uint8_t kBell = 0x07;
inline constexpr uint8_t kBackspace = 0x08;
inline constexpr uint8_t kTab = 0x09;
inline constexpr uint8_t kLineFeed = 0x0A;
inline constexpr uint8_t kCarriageReturn = 0x0D;  // also the Enter key
inline constexpr uint8_t kEsc = 0x1B;
// DEL: the text mode shows it as a house; most terminals send it for Backspace.
inline constexpr uint8_t kDelete = 0x7F;
inline constexpr uint8_t kFirstHigh = 0x80;  // the first character beyond ASCII

// Keyboard scan codes of the extended keys.
namespace scan {
inline constexpr uint8_t kControl2 = 0x03;  // Ctrl-2 / Ctrl-@: the NUL character as a key
inline constexpr uint8_t kBackTab = 0x0F;
inline constexpr uint8_t kAltF = 0x21;
inline constexpr uint8_t kAltH = 0x23;
inline constexpr uint8_t kAltX = 0x2D;
inline constexpr uint8_t kAltN = 0x31;
inline constexpr uint8_t kF1 = 0x3B;
inline constexpr uint8_t kF2 = 0x3C;
inline constexpr uint8_t kF3 = 0x3D;
inline constexpr uint8_t kF4 = 0x3E;
inline constexpr uint8_t kF7 = 0x41;
inline constexpr uint8_t kF8 = 0x42;
inline constexpr uint8_t kF10 = 0x44;
inline constexpr uint8_t kHome = 0x47;
inline constexpr uint8_t kUp = 0x48;
inline constexpr uint8_t kPgUp = 0x49;
inline constexpr uint8_t kLeft = 0x4B;
inline constexpr uint8_t kCentre = 0x4C;
inline constexpr uint8_t kRight = 0x4D;
inline constexpr uint8_t kEnd = 0x4F;
inline constexpr uint8_t kDown = 0x50;
inline constexpr uint8_t kPgDn = 0x51;
inline constexpr uint8_t kInsert = 0x52;
inline constexpr uint8_t kDelete = 0x53;
inline constexpr uint8_t kShiftF1 = 0x54;
inline constexpr uint8_t kShiftF6 = 0x59;
inline constexpr uint8_t kControlF1 = 0x5E;
inline constexpr uint8_t kAltF1 = 0x68;
inline constexpr uint8_t kAlt1 = 0x78;
inline constexpr uint8_t kAlt2 = 0x79;
}  // namespace scan

}  // namespace pc
