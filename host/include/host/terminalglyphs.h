#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace host {

// The Unicode glyph that the PC's text mode shows for a CP437 character;
// 00h shows as a blank.
char32_t glyphOf(uint8_t character);

// The CP437 character that a typed Unicode character stands for: ASCII as it
// is, the accented letters, symbols and box drawing of 80h-FFh by their
// glyphs; nothing for a character that CP437 does not have.
std::optional<uint8_t> cp437Of(char32_t codePoint);

void appendUtf8(std::string& out, char32_t codePoint);

// Console output before the screen is taken over, as the terminal shows it at
// the shell's cursor: each character as its glyph in UTF-8, with CR, LF,
// backspace and TAB passed on as they are and the bell left to the edge.
std::string lineModeText(std::span<const uint8_t> bytes);

// The character rows of an 80 x 25 screen of (character, attribute) cells as
// UTF-8 text, each row trimmed of trailing blanks and ended by CR LF, without
// the blank rows at the bottom; empty when the screen holds only blanks.
std::string screenText(std::span<const uint8_t> cells);

}  // namespace host
