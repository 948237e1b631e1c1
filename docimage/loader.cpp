/*
 * Turns the bytes of a program file and a command tail into a filled segment, or into a sentence
 * saying why they were refused. loadProgram checks the header fields first, then the size the page
 * fields give, then the room below the stack, then the tail; later steps rely on earlier ones.
 * Nothing is loaded until all have passed, and every refusal clears the segment. commandTail
 * builds a tail in the form that loadProgram accepts.
 */
#include "docimage/loader.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "docimage/characters.h"
#include "docimage/layout.h"
#include "docimage/programfile.h"

namespace docimage {

namespace {

namespace pf = programfile;

// With the length byte and the CR this makes 128 bytes, which fill 80h to FFh exactly, up to the
// image at 100h.
constexpr std::size_t kMaxTailCharacters = 126;
// INT 20h, the program end that DOS puts at the start of every prefix.
constexpr uint8_t kPrefixExit[2] = {0xCD, 0x20};

// Callers pass 16-bit values, so four digits, the h and the terminator take 6 of the 8 bytes.
std::string hex(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04Xh", value);
    return text;
}

std::string farPointer(unsigned segment, unsigned offset) {
    return hex(segment) + ":" + hex(offset);
}

// Every field read lies inside the header, which the caller has checked is whole.
uint16_t headerWord(std::span<const uint8_t> file, std::size_t at) {
    // Low byte first: F0h, FFh reads as FFF0h.
    return static_cast<uint16_t>(file[at] | file[at + 1] << 8);
}

// The load module's size as the page fields give it, or why they give none.
struct ModuleSize {
    std::size_t bytes = 0;
    std::string refusal;
};

ModuleSize moduleSize(std::span<const uint8_t> file) {
    const uint16_t lastPageBytes = headerWord(file, pf::kLastPageBytes);
    const uint16_t pages = headerWord(file, pf::kPages);
    if (pages == 0) {
        return {0, "the header gives the file no 512-byte pages"};
    }
    // A value of 0 passes: it means that the last page is full.
    if (lastPageBytes >= pf::kPageSize) {
        return {0, "the header gives " + std::to_string(lastPageBytes) +
                       " bytes in the last page, more than a page of 512 holds"};
    }
    // The page count includes a partly filled last page: 3 pages with 100 bytes in the last give 2
    // * 512 + 100 = 1124 bytes, while 3 pages with 0 give 1536.
    const std::size_t fileBytes =
        lastPageBytes == 0 ? pages * pf::kPageSize : (pages - 1u) * pf::kPageSize + lastPageBytes;
    // Without this test the subtraction at the end would wrap to a huge unsigned size.
    if (fileBytes < pf::kHeaderSize) {
        return {0, "the header gives a file of " + std::to_string(fileBytes) +
                       " bytes, which ends inside its own 64-byte header"};
    }
    // A file longer than its header says is accepted; the bytes past the given size are not
    // loaded.
    if (fileBytes > file.size()) {
        return {0, "the file is truncated: its header gives " + std::to_string(fileBytes) +
                       " bytes, but it has " + std::to_string(file.size())};
    }
    return {fileBytes - pf::kHeaderSize, {}};
}

// Why the file is not a program of this format, or nothing when it is one.
std::optional<std::string> checkHeader(std::span<const uint8_t> file) {
    // Has to come first, since headerWord does not test its offsets against the file size.
    if (file.size() < pf::kHeaderSize) {
        return "the file has " + std::to_string(file.size()) +
               " bytes, too few for the 64-byte program header";
    }
    if (file[pf::kSignature] != pf::kSignatureBytes[0] ||
        file[pf::kSignature + 1] != pf::kSignatureBytes[1]) {
        return std::string("the file does not begin with the program signature MZ");
    }
    if (const uint16_t paragraphs = headerWord(file, pf::kHeaderParagraphs);
        paragraphs != pf::kHeaderParagraphCount) {
        return "the header is " + std::to_string(paragraphs) +
               " paragraphs long; this format's is 4 (64 bytes)";
    }
    if (const uint16_t relocations = headerWord(file, pf::kRelocationCount); relocations != 0) {
        return "the file has " + std::to_string(relocations) +
               " relocation entries; this format has none";
    }
    const uint16_t cs = headerWord(file, pf::kCodeSegment);
    const uint16_t ip = headerWord(file, pf::kEntryOffset);
    if (cs != pf::kPrefixSegment || ip != pf::kEntryPoint) {
        return "the entry point is " + farPointer(cs, ip) + "; this format's is " +
               farPointer(pf::kPrefixSegment, pf::kEntryPoint);
    }
    const uint16_t ss = headerWord(file, pf::kStackSegment);
    const uint16_t sp = headerWord(file, pf::kStackPointer);
    if (ss != pf::kPrefixSegment || sp != pf::kInitialStack) {
        return "the initial stack is " + farPointer(ss, sp) + "; this format's is " +
               farPointer(pf::kPrefixSegment, pf::kInitialStack);
    }
    return std::nullopt;
}

// The size is tested before the first and last bytes are read, so an empty span is rejected
// without being indexed. The shortest tail is 00h and CR.
bool wellFormedTail(std::span<const uint8_t> tail) {
    return tail.size() >= 2 && tail.size() <= kMaxTailCharacters + 2 &&
           tail[0] == tail.size() - 2 && tail.back() == kCarriageReturn;
}

// Clears even though this load has written nothing, because the segment may still hold an earlier
// program.
LoadResult refuse(Segment& segment, std::string why) {
    segment.clear();
    return {false, std::move(why)};
}

}  // namespace

std::vector<uint8_t> commandTail(const std::vector<std::string>& arguments) {
    std::string characters;
    for (const std::string& argument : arguments) {
        // The blank goes before each argument, the first included: "a" and "b" give 4 characters,
        // so the length byte is 4 and the tail has 6 bytes.
        characters += static_cast<char>(kBlank);
        characters += argument;
    }
    // The cut is made after joining, so it can fall inside an argument. It also keeps the count
    // within the single length byte.
    if (characters.size() > kMaxTailCharacters) {
        characters.resize(kMaxTailCharacters);
    }
    std::vector<uint8_t> tail(characters.size() + 2);
    tail.front() = static_cast<uint8_t>(characters.size());
    std::transform(characters.begin(), characters.end(), tail.begin() + 1,
                   [](char c) { return static_cast<uint8_t>(c); });
    tail.back() = kCarriageReturn;
    return tail;
}

LoadResult loadProgram(std::span<const uint8_t> file, std::span<const uint8_t> tail,
                       Segment& segment) {
    if (const std::optional<std::string> wrong = checkHeader(file)) {
        return refuse(segment, *wrong);
    }
    const ModuleSize module = moduleSize(file);
    // The refusal decides, not the size: a module of 0 bytes is a valid result.
    if (!module.refusal.empty()) {
        return refuse(segment, module.refusal);
    }
    // FFFEh - 100h = FEFEh, or 65278 bytes.
    const std::size_t room = pf::kInitialStack - layout::kImageAt;
    if (module.bytes > room) {
        return refuse(segment, "the load module of " + std::to_string(module.bytes) +
                                   " bytes does not fit between 100h and the stack at FFFEh (" +
                                   std::to_string(room) + " bytes)");
    }
    if (!wellFormedTail(tail)) {
        return refuse(segment,
                      "the command tail is not a length byte, up to 126 characters and a CR");
    }

    // Clearing comes first so that whatever the three writes below do not cover reads as zero.
    segment.clear();
    segment.write(0, kPrefixExit);
    segment.write(layout::kCommandTailAt, tail);
    // moduleSize has shown that header and module lie within the file, which subspan requires.
    segment.write(layout::kImageAt, file.subspan(pf::kHeaderSize, module.bytes));
    return {true, {}};
}

}  // namespace docimage
