#include <gtest/gtest.h>
#include <locale.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/terminalglyphs.h"
#include "pc/machine.h"
#include "support/bytes.h"

using host::cp437Of;
using host::glyphOf;
using testing_support::bytesOf;

namespace {

std::string utf8(char32_t c) {
    std::string s;
    host::appendUtf8(s, c);
    return s;
}

// The text glyphs of a locale, taken with that locale in force on this thread
// only; nothing when the machine does not have the locale.
std::optional<host::TextGlyphs> textGlyphsIn(const char* name,
                                             const host::LineDrawingText& lineDrawing = {}) {
    const locale_t locale = newlocale(LC_ALL_MASK, name, nullptr);
    if (locale == nullptr) {
        return std::nullopt;
    }
    const locale_t previous = uselocale(locale);
    host::TextGlyphs glyphs = host::TextGlyphs::ofCurrentLocale(lineDrawing);
    uselocale(previous);
    freelocale(locale);
    return glyphs;
}

host::TextGlyphs utf8Glyphs() {
    std::optional<host::TextGlyphs> glyphs = textGlyphsIn("C.UTF-8");
    if (!glyphs) {
        ADD_FAILURE() << "the locale C.UTF-8 is not installed";
        return host::TextGlyphs::ofCurrentLocale();
    }
    return *glyphs;
}

struct GlyphCase {
    uint8_t character;
    char32_t glyph;
};

// The characters the viewer shows (the status line's arrows, the help box's
// frame) and a sample of every region of the table.
TEST(Cp437Glyphs, KnownCharactersShowTheirGlyphs) {
    const GlyphCase cases[] = {
        {0x00, U' '},      {0x01, U'\u263A'}, {0x09, U'\u25CB'}, {0x18, U'\u2191'},
        {0x19, U'\u2193'}, {0x1B, U'\u2190'}, {0x20, U' '},      {0x41, U'A'},
        {0x7E, U'~'},      {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0x9B, U'\u00A2'},
        {0xB0, U'\u2591'}, {0xB3, U'\u2502'}, {0xB4, U'\u2524'}, {0xBF, U'\u2510'},
        {0xC0, U'\u2514'}, {0xC3, U'\u251C'}, {0xC4, U'\u2500'}, {0xCD, U'\u2550'},
        {0xD9, U'\u2518'}, {0xDA, U'\u250C'}, {0xDB, U'\u2588'}, {0xE1, U'\u00DF'},
        {0xE3, U'\u03C0'}, {0xF8, U'\u00B0'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
    };
    for (const GlyphCase& c : cases) {
        EXPECT_EQ(glyphOf(c.character), c.glyph) << std::hex << static_cast<int>(c.character);
    }
}

// Every character but 00h has a glyph of its own: a slip in the table shows
// as a glyph given twice.
TEST(Cp437Glyphs, NoTwoCharactersShareAGlyph) {
    std::set<char32_t> seen;
    for (int c = 1; c < 256; ++c) {
        EXPECT_TRUE(seen.insert(glyphOf(static_cast<uint8_t>(c))).second)
            << std::hex << c << " repeats a glyph";
    }
}

TEST(Cp437Glyphs, TypedGlyphsOfTheUpperHalfGiveTheirCharacters) {
    for (int c = 0x80; c < 256; ++c) {
        EXPECT_EQ(cp437Of(glyphOf(static_cast<uint8_t>(c))), c) << std::hex << c;
    }
}

TEST(Cp437Glyphs, TypedCharactersWithoutACp437Form) {
    EXPECT_EQ(cp437Of(U'a'), 'a');
    EXPECT_EQ(cp437Of(U'\u00E9'), 0x82);
    EXPECT_EQ(cp437Of(U'\u20AC'), std::nullopt);  // the euro sign came after CP437
    // The glyphs of the control codes stand for no key: a typed smiley is no
    // Ctrl-A.
    EXPECT_EQ(cp437Of(U'\u263A'), std::nullopt);
}

TEST(Utf8, EncodesEveryLength) {
    EXPECT_EQ(utf8(U'A'), "A");
    EXPECT_EQ(utf8(U'\u00E9'), "\xc3\xa9");
    EXPECT_EQ(utf8(U'\u2502'), "\xe2\x94\x82");
    EXPECT_EQ(utf8(U'\U0001F600'), "\xf0\x9f\x98\x80");
}

struct LineModeCase {
    const char* name;
    std::string bytes;
    std::string text;
};

TEST(LineModeText, GlyphsAsUtf8AndTheLineControlsAsTheyAre) {
    const LineModeCase cases[] = {
        {"plain", "Unknown Parameter.\r\n", "Unknown Parameter.\r\n"},
        {"arrows", "\x18\x19", "\xe2\x86\x91\xe2\x86\x93"},
        {"frame", "\xda\xc4\xbf", "\xe2\x94\x8c\xe2\x94\x80\xe2\x94\x90"},
        {"nulIsBlank", std::string("a\0b", 3), "a b"},
        {"tabAndBackspace", "a\tb\bc", "a\tb\bc"},
        {"bellIsSoundedElsewhere", "a\ab", "ab"},
        {"otherControlsAreGlyphs", "\x1b", "\xe2\x86\x90"},
    };
    for (const LineModeCase& c : cases) {
        EXPECT_EQ(host::lineModeText(bytesOf(c.bytes), utf8Glyphs()), c.text) << c.name;
    }
}

// An 80 x 25 screen of cells in attribute 1Fh, filled with character fill.
std::vector<uint8_t> screenOf(uint8_t fill) {
    std::vector<uint8_t> cells;
    for (int i = 0; i < pc::kColumns * pc::kRows; ++i) {
        cells.push_back(fill);
        cells.push_back(0x1F);
    }
    return cells;
}

void put(std::vector<uint8_t>& cells, int row, int column, const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        cells[static_cast<std::size_t>((row * pc::kColumns + column) * 2) + 2 * i] =
            static_cast<uint8_t>(text[i]);
    }
}

TEST(ScreenText, ABlankScreenLeavesNothing) {
    EXPECT_EQ(host::screenText(screenOf(0x20), utf8Glyphs()), "");
    EXPECT_EQ(host::screenText(screenOf(0x00), utf8Glyphs()), "");
}

// Rows lose their trailing blanks and the screen its blank rows at the
// bottom; blank rows in between stay, so the text keeps its place.
TEST(ScreenText, RowsAsTheScreenShowedThem) {
    std::vector<uint8_t> cells = screenOf(0x00);
    put(cells, 0, 2, "June 17");
    put(cells, 2, 0, "\xb3 DOS Write Error.");
    put(cells, 2, 40, "   ");
    EXPECT_EQ(host::screenText(cells, utf8Glyphs()),
              "  June 17\r\n\r\n\xe2\x94\x82 DOS Write Error.\r\n");
}

TEST(ScreenText, TheStatusRowCounts) {
    std::vector<uint8_t> cells = screenOf(0x20);
    put(cells, 24, 1, "ESC:Exit");
    std::string expected;
    for (int row = 0; row < 24; ++row) {
        expected += "\r\n";
    }
    expected += " ESC:Exit\r\n";
    EXPECT_EQ(host::screenText(cells, utf8Glyphs()), expected);
}

// Without a locale that has the glyphs, text for the terminal stays ASCII:
// the help box's frame and the status row's arrows by their stand-ins, the
// accented letters without their accents.
TEST(TextGlyphs, TheCLocaleGivesAsciiStandIns) {
    const host::TextGlyphs glyphs = *textGlyphsIn("C");
    const LineModeCase cases[] = {
        {"arrows", "PgUp  \x18\x19  PgDn", "PgUp  ^v  PgDn"},
        {"frameTop", "\xda\xc4 ESC \xc4\xbf", "+- ESC -+"},
        {"frameSides", "\xb3 F1 \xb3", "| F1 |"},
        {"frameJoints", "\xc3\xc4\xb4", "+-+"},
        {"frameBottom", "\xc0\xc4\xd9", "+-+"},
        {"doubleLines", "\xc9\xcd\xbb\xba", "+=+|"},
        {"accents", "\x82t\x82", "ete"},
        {"nulIsBlank", std::string("a\0b", 3), "a b"},
    };
    for (const LineModeCase& c : cases) {
        EXPECT_EQ(host::lineModeText(bytesOf(c.bytes), glyphs), c.text) << c.name;
    }
    std::vector<uint8_t> cells = screenOf(0x00);
    put(cells, 0, 0, "\xda\xc4\xbf");
    put(cells, 24, 0, "\x18\x19");
    std::string expected = "+-+\r\n";
    for (int row = 1; row < 24; ++row) {
        expected += "\r\n";
    }
    expected += "^v\r\n";
    EXPECT_EQ(host::screenText(cells, glyphs), expected);
}

// Every character, whatever its glyph, is one printable column of ASCII in
// the C locale: nothing is dropped, nothing goes out as a byte the locale
// cannot show.
TEST(TextGlyphs, EveryCharacterHasOnePrintableColumnInTheCLocale) {
    const host::TextGlyphs glyphs = *textGlyphsIn("C");
    for (int c = 0; c < 256; ++c) {
        const std::string_view text = glyphs[static_cast<uint8_t>(c)];
        ASSERT_EQ(text.size(), 1U) << std::hex << c;
        EXPECT_TRUE(text[0] >= 0x20 && text[0] < 0x7F) << std::hex << c;
    }
}

TEST(TextGlyphs, AUtf8LocaleGivesEveryGlyph) {
    const host::TextGlyphs glyphs = utf8Glyphs();
    for (int c = 0; c < 256; ++c) {
        EXPECT_EQ(glyphs[static_cast<uint8_t>(c)], utf8(glyphOf(static_cast<uint8_t>(c))))
            << std::hex << c;
    }
}

// A terminal with a line-drawing set (here one that lacks the arrows and
// draws 'q' as '#'): where the locale cannot write a glyph, its character in
// the set between the switches; what the set lacks, ASCII; a locale that
// writes the glyph keeps it.
TEST(TextGlyphs, TheLineDrawingSetComesBeforeAscii) {
    host::LineDrawingText lineDrawing{"<", ">", {}};
    for (const char letter : std::string_view("lkxtumj")) {
        lineDrawing.characters[static_cast<std::size_t>(letter)] = letter;
    }
    lineDrawing.characters['q'] = '#';
    const host::TextGlyphs glyphs = *textGlyphsIn("C", lineDrawing);
    const LineModeCase cases[] = {
        {"frameTop", "\xda\xc4 ESC \xc4\xbf", "<l><#> ESC <#><k>"},
        {"frameSides", "\xb3 F1 \xb3", "<x> F1 <x>"},
        {"joints", "\xc3\xb4", "<t><u>"},
        {"arrowsTheSetLacks", "\x18\x19", "^v"},
        {"accents", "\x82t\x82", "ete"},
    };
    for (const LineModeCase& c : cases) {
        EXPECT_EQ(host::lineModeText(bytesOf(c.bytes), glyphs), c.text) << c.name;
    }
    const std::optional<host::TextGlyphs> inUtf8 = textGlyphsIn("C.UTF-8", lineDrawing);
    ASSERT_TRUE(inUtf8) << "the locale C.UTF-8 is not installed";
    EXPECT_EQ((*inUtf8)[0xC4], utf8(U'\u2500'));
}

// The line-drawing set (terminfo's acsc letters) for the frame, joints and
// arrows the viewer shows; double lines draw single.
TEST(LineDrawing, TheViewersFrameAndArrows) {
    const std::pair<uint8_t, char> cases[] = {
        {0xDA, 'l'}, {0xC4, 'q'}, {0xBF, 'k'}, {0xB3, 'x'}, {0xC3, 't'}, {0xB4, 'u'},
        {0xC0, 'm'}, {0xD9, 'j'}, {0x18, '-'}, {0x19, '.'}, {0x1A, '+'}, {0x1B, ','},
        {0xC9, 'l'}, {0xCD, 'q'}, {0xBA, 'x'}, {0xCE, 'n'}, {0x41, 0},   {0x82, 0},
    };
    for (const auto& [character, letter] : cases) {
        EXPECT_EQ(host::lineDrawingOf(character), letter) << std::hex << int{character};
    }
}

}  // namespace
