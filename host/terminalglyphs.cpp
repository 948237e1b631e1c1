#include "host/terminalglyphs.h"

#include <array>
#include <climits>
#include <cwchar>
#include <string_view>

#include "pc/facts.h"

namespace host {

namespace {

// 00h-1Fh: the graphic set that the text mode shows for the control codes.
constexpr std::array<char32_t, 32> kControlGlyphs = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',  // 00h
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',  // 08h
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',  // 10h
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',  // 18h
};

constexpr char32_t kHouseGlyph = U'\u2302';  // 7Fh

// 80h-FFh: accented letters, currency, box drawing, shades and mathematics.
constexpr std::array<char32_t, 128> kHighGlyphs = {
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',  // 80h
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',  // 88h
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',  // 90h
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',  // 98h
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',  // A0h
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',  // A8h
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',  // B0h
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',  // B8h
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',  // C0h
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',  // C8h
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',  // D0h
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',  // D8h
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',  // E0h
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',  // E8h
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',  // F0h
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',  // F8h
};

// The ASCII stand-ins, in the order of the two tables above.
constexpr std::string_view kControlStandIns =
    " oo****o"   // 00h: blank, faces, suits, bullet
    "#o#*****"   // 08h: bullets, signs, notes, sun
    "><|!PS-|"   // 10h: pointers, arrow up-down, pilcrow, section, bar
    "^v><L-^v";  // 18h: arrows, right angle, arrow left-right, triangles
constexpr char kHouseStandIn = '^';
constexpr std::string_view kHighStandIns =
    "Cueaaaac"   // 80h
    "eeeiiiAA"   // 88h
    "EaAooouu"   // 90h
    "yOUcLYPf"   // 98h
    "aiounNao"   // A0h
    "?--%%!<>"   // A8h
    ".:#|++++"   // B0h: shades, then box drawing
    "++|+++++"   // B8h
    "++++-+++"   // C0h
    "+++++=++"   // C8h
    "++++++++"   // D0h
    "+++#####"   // D8h: blocks
    "aBGpSsut"   // E0h: Greek letters and mathematics
    "FTOd8fen"   // E8h
    "=+><||/~"   // F0h
    "o..vn2# ";  // F8h
static_assert(kControlStandIns.size() == kControlGlyphs.size());
static_assert(kHighStandIns.size() == kHighGlyphs.size());

// Pairs a CP437 character with a letter that is a key, not output: chooseGlyph looks the letter up
// in the terminal's own set to find the byte to send.
struct LineDrawing {
    uint8_t character;
    char letter;  // in terminfo's acsc
};

constexpr LineDrawing kLineDrawings[] = {
    {0x04, '`'}, {0x07, '~'}, {0x10, '+'}, {0x11, ','},  // diamond, bullet, pointers
    {0x18, '-'}, {0x19, '.'}, {0x1A, '+'}, {0x1B, ','},  // arrows
    {0x1E, '-'}, {0x1F, '.'}, {0x9C, '}'}, {0xB0, 'h'},  // triangles, pound, light shade
    {0xB1, 'a'}, {0xB3, 'x'}, {0xB4, 'u'}, {0xB5, 'u'},  // medium shade, box drawing
    {0xB6, 'u'}, {0xB7, 'k'}, {0xB8, 'k'}, {0xB9, 'u'},  //
    {0xBA, 'x'}, {0xBB, 'k'}, {0xBC, 'j'}, {0xBD, 'j'},  //
    {0xBE, 'j'}, {0xBF, 'k'}, {0xC0, 'm'}, {0xC1, 'v'},  //
    {0xC2, 'w'}, {0xC3, 't'}, {0xC4, 'q'}, {0xC5, 'n'},  //
    {0xC6, 't'}, {0xC7, 't'}, {0xC8, 'm'}, {0xC9, 'l'},  //
    {0xCA, 'v'}, {0xCB, 'w'}, {0xCC, 't'}, {0xCD, 'q'},  //
    {0xCE, 'n'}, {0xCF, 'v'}, {0xD0, 'v'}, {0xD1, 'w'},  //
    {0xD2, 'w'}, {0xD3, 'm'}, {0xD4, 'm'}, {0xD5, 'l'},  //
    {0xD6, 'l'}, {0xD7, 'n'}, {0xD8, 'n'}, {0xD9, 'j'},  //
    {0xDA, 'l'}, {0xDB, '0'}, {0xE3, '{'}, {0xF1, 'g'},  // full block, pi, plus-minus
    {0xF2, 'z'}, {0xF3, 'y'}, {0xF8, 'f'}, {0xF9, '~'},  // greater, less, degree, bullets
    {0xFA, '~'}, {0xFE, '0'},                            // middle dot, square
};

// A CP437 character's entry in tables of the regions beyond ASCII: the
// control codes, 7Fh and the upper half. ASCII stands for itself.
template <typename Entry, typename Controls, typename High>
Entry entryOf(uint8_t character, const Controls& controls, Entry house, const High& high) {
    if (character < controls.size()) {
        return controls[character];
    }
    if (character == pc::kDelete) {
        return house;
    }
    if (character >= pc::kFirstHigh) {
        return high[character - pc::kFirstHigh];
    }
    return static_cast<Entry>(character);
}

// 00h counts as blank because its glyph is a space too, so a row of zero bytes is trimmed like a
// row of spaces.
bool isBlank(uint8_t character) {
    return character == 0 || character == pc::kBlank;
}

}  // namespace

char32_t glyphOf(uint8_t character) {
    return entryOf(character, kControlGlyphs, kHouseGlyph, kHighGlyphs);
}

// Code points below 80h come back as themselves, control codes included; above that only the upper
// half is searched, so U+00E9 is found at index 2 and gives 82h. The pictures of the control codes
// (U+263A, say) and the house U+2302 give nullopt.
std::optional<uint8_t> cp437Of(char32_t codePoint) {
    if (codePoint < pc::kFirstHigh) {
        return static_cast<uint8_t>(codePoint);
    }
    for (std::size_t i = 0; i < kHighGlyphs.size(); ++i) {
        if (kHighGlyphs[i] == codePoint) {
            return static_cast<uint8_t>(pc::kFirstHigh + i);
        }
    }
    return std::nullopt;
}

std::optional<std::string> localeBytesOf(char32_t glyph) {
    const auto wide = static_cast<wchar_t>(glyph);
    std::array<char, MB_LEN_MAX> bytes{};
    std::mbstate_t state{};
    const std::size_t length = std::wcrtomb(bytes.data(), wide, &state);
    // A glyph is refused when the locale cannot encode it, and also when it would not take exactly
    // one column, since a wider or zero-width one would push the rest of its row out of line.
    if (length == static_cast<std::size_t>(-1) || ::wcwidth(wide) != 1) {
        return std::nullopt;
    }
    return std::string(bytes.data(), length);
}

char asciiStandIn(uint8_t character) {
    return entryOf(character, kControlStandIns, kHouseStandIn, kHighStandIns);
}

char lineDrawingOf(uint8_t character) {
    for (const LineDrawing& drawing : kLineDrawings) {
        if (drawing.character == character) {
            return drawing.letter;
        }
    }
    // 0 means that there is no letter; chooseGlyph tests for it before using the result as an
    // index.
    return 0;
}

GlyphChoice chooseGlyph(uint8_t character, const LineDrawingSet& lineDrawing) {
    const char32_t glyph = glyphOf(character);
    if (std::optional<std::string> bytes = localeBytesOf(glyph)) {
        return {GlyphChoice::Kind::Locale, glyph, std::move(*bytes)};
    }
    const auto letter = static_cast<unsigned char>(lineDrawingOf(character));
    // The size is checked before the lookup, and a zero entry is passed over as a shape that the
    // terminal does not offer.
    if (letter != 0 && letter < lineDrawing.size() && lineDrawing[letter] != 0) {
        return {
            GlyphChoice::Kind::LineDrawing, static_cast<unsigned char>(lineDrawing[letter]), {}};
    }
    return {GlyphChoice::Kind::StandIn, static_cast<unsigned char>(asciiStandIn(character)), {}};
}

TextGlyphs TextGlyphs::ofCurrentLocale(const LineDrawingText& lineDrawing) {
    TextGlyphs glyphs;
    // The counter is wider than a character because a uint8_t would wrap from 255 to 0.
    for (std::size_t character = 0; character < glyphs.text_.size(); ++character) {
        GlyphChoice choice = chooseGlyph(static_cast<uint8_t>(character), lineDrawing.characters);
        std::string& text = glyphs.text_[character];
        switch (choice.kind) {
            case GlyphChoice::Kind::Locale:
                text = std::move(choice.localeBytes);
                break;
            case GlyphChoice::Kind::LineDrawing:
                // Every string switches the line-drawing set on and off again by itself, so
                // strings can be joined in any order and ordinary text after one is not drawn as
                // lines.
                text = lineDrawing.enter + static_cast<char>(choice.character) + lineDrawing.exit;
                break;
            case GlyphChoice::Kind::StandIn:
                text = std::string(1, static_cast<char>(choice.character));
                break;
        }
    }
    return glyphs;
}

// Adds to what out already holds. Each continuation byte carries six bits, the lead byte the rest:
// U+2500 becomes E2h 94h 80h.
void appendUtf8(std::string& out, char32_t codePoint) {
    const auto byte = [&out](char32_t value) { out.push_back(static_cast<char>(value)); };
    if (codePoint < 0x80) {
        byte(codePoint);
    } else if (codePoint < 0x800) {
        byte(0xC0 | (codePoint >> 6));
        byte(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        byte(0xE0 | (codePoint >> 12));
        byte(0x80 | ((codePoint >> 6) & 0x3F));
        byte(0x80 | (codePoint & 0x3F));
    } else {
        byte(0xF0 | (codePoint >> 18));
        byte(0x80 | ((codePoint >> 12) & 0x3F));
        byte(0x80 | ((codePoint >> 6) & 0x3F));
        byte(0x80 | (codePoint & 0x3F));
    }
}

std::string lineModeText(std::span<const uint8_t> bytes, const TextGlyphs& glyphs) {
    std::string text;
    for (const uint8_t byte : bytes) {
        switch (byte) {
            case pc::kCarriageReturn:
            case pc::kLineFeed:
            case pc::kBackspace:
            case pc::kTab:
                text.push_back(static_cast<char>(byte));
                break;
            // Without this case the bell would reach the default and show as its bullet glyph.
            case pc::kBell:
                break;
            default:
                // Control codes not named above become pictures, so an ESC in the bytes appears as
                // a left arrow or its substitute and does not start an escape sequence.
                text += glyphs[byte];
                break;
        }
    }
    return text;
}

// Reads only the character byte of each cell and leaves the attributes out. A partial row at the
// end of cells is ignored, and a span of a single row works as well as a whole screen.
std::string screenText(std::span<const uint8_t> cells, const TextGlyphs& glyphs) {
    std::string text;
    std::size_t keep = 0;  // the length of text up to its last row that holds anything
    for (std::size_t rowStart = 0;
         rowStart + pc::kRowBytes <= cells.size() && rowStart < pc::kRows * pc::kRowBytes;
         rowStart += pc::kRowBytes) {
        std::size_t length = pc::kColumns;
        while (length > 0 && isBlank(cells[rowStart + (length - 1) * pc::kCellBytes])) {
            --length;
        }
        for (std::size_t column = 0; column < length; ++column) {
            text += glyphs[cells[rowStart + column * pc::kCellBytes]];
        }
        if (length > 0) {
            // Measured in bytes, as a glyph may take several. The 2 stands for the kNextLine
            // appended just below and must match its length, or the final resize would cut the
            // text short or pad it with NULs.
            keep = text.size() + 2;
        }
        text += kNextLine;
    }
    // Drops the empty rows at the end but keeps those in between: for rows "A", empty, "B", empty
    // in one-byte glyphs, text grows to 10 bytes and keep is 8. A wholly blank screen gives an
    // empty string.
    text.resize(keep);
    return text;
}

}  // namespace host
