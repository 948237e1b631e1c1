#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace host {

// What ends a line of text written to the terminal in its run modes, which
// pass output on as it is.
inline constexpr std::string_view kNextLine = "\r\n";

// The Unicode glyph that the PC's text mode shows for a CP437 character;
// 00h shows as a blank.
char32_t glyphOf(uint8_t character);

// The CP437 character that a typed Unicode character stands for: ASCII as it
// is, the accented letters, symbols and box drawing of 80h-FFh by their
// glyphs; nothing for a character that CP437 does not have.
std::optional<uint8_t> cp437Of(char32_t codePoint);

void appendUtf8(std::string& out, char32_t codePoint);

// The bytes that the current locale (its LC_CTYPE) writes for a glyph, when
// it has the character and shows it one column wide; nothing otherwise, as
// for every non-ASCII glyph in the C locale.
std::optional<std::string> localeBytesOf(char32_t glyph);

// The printable ASCII character that stands in for a CP437 character where
// the terminal can show neither its glyph nor a line-drawing character: the
// letter without its accent, '|', '-' and '+' for the box drawing, '^' and
// 'v' for the arrows up and down.
char asciiStandIn(uint8_t character);

// The terminal's line-drawing character that shows a CP437 character, named
// by its letter in terminfo's acsc ('q' the horizontal line, 'l' the top-left
// corner, '-' the arrow up...); double lines draw as single ones, as the set
// has none. 0 when the set has nothing like it.
char lineDrawingOf(uint8_t character);

// The characters of a terminal's line-drawing set, by acsc letter: the one
// that draws the letter's shape there, 0 where the set has none.
using LineDrawingSet = std::array<char, 128>;

// How a CP437 character goes out to the terminal: its glyph as the locale
// writes it, else its line-drawing character where the terminal's set has
// one, else its ASCII stand-in.
struct GlyphChoice {
    enum class Kind : uint8_t { Locale, LineDrawing, StandIn };
    Kind kind = Kind::StandIn;
    char32_t character = U' ';  // the glyph, the line-drawing character or the stand-in
    std::string localeBytes;    // the glyph as the locale writes it (Locale only)
};
GlyphChoice chooseGlyph(uint8_t character, const LineDrawingSet& lineDrawing);

// The terminal's line-drawing set as plain text reaches it: the sequences
// that switch to the set and back, and its characters.
struct LineDrawingText {
    std::string enter;
    std::string exit;
    LineDrawingSet characters{};
};

// The text that each CP437 character becomes in plain text for the terminal:
// its glyph as the locale writes it, else (given the terminal's line-drawing
// set) its line-drawing character between the switches to the set and back,
// else its ASCII stand-in.
class TextGlyphs {
  public:
    static TextGlyphs ofCurrentLocale(const LineDrawingText& lineDrawing = {});
    std::string_view operator[](uint8_t character) const { return text_[character]; }

  private:
    std::array<std::string, 256> text_;
};

// Console output before the screen is taken over, as the terminal shows it at
// the shell's cursor: each character as its text, with CR, LF, backspace and
// TAB passed on as they are and the bell left to the edge.
std::string lineModeText(std::span<const uint8_t> bytes, const TextGlyphs& glyphs);

// The character rows of an 80 x 25 screen of (character, attribute) cells as
// text, each row trimmed of trailing blanks and ended by CR LF, without the
// blank rows at the bottom; empty when the screen holds only blanks.
std::string screenText(std::span<const uint8_t> cells, const TextGlyphs& glyphs);

}  // namespace host
