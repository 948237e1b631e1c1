// The help box: what it shows and in which attribute, what it leaves alone,
// the keys it drops and the two that close it.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "docimage/fixedtexts.h"
#include "docimage/layout.h"
#include "support/scenario.h"

namespace {

namespace layout = docimage::layout;
namespace scan = pc::scan;
namespace texts = docimage::texts;
using pc::MouseButton;
using namespace testing_support;

constexpr uint8_t kThirdMarkAttr = 0x3C;  // patched in, so the window's colour is the header's
constexpr uint8_t kMonochromeHelpAttr = 0x0F;
constexpr int kTargetLine = 30;  // on the page at 24, row 6
constexpr int kTargetColumn = 50;

// Lines as wide as the page area beyond the window, so that the cells the
// box must leave alone hold text; one line holds a word right of the box.
docimage::Document wideDocument() {
    docimage::Document document{"DAY99.TXT", {}};
    for (int line = 0; line < 60; ++line) {
        std::string text = "Row " + std::to_string(line) + " ";
        text += std::string(72 - text.size(), '.');
        if (line == kTargetLine) {
            text.replace(kTargetColumn, 6, "target");
        }
        document.lines.push_back(text);
    }
    return document;
}

struct Screen {
    std::array<std::string, 25> chars;
    std::array<std::string, 25> attrs;
};

Screen snapshot(const Scenario& s) {
    Screen screen;
    for (int r = 0; r < 25; ++r) {
        screen.chars[static_cast<std::size_t>(r)] = s.screen().text(r);
        screen.attrs[static_cast<std::size_t>(r)] = s.screen().attributes(r);
    }
    return screen;
}

// The screen with the box: rows 0-16 and columns 0-40 blanked in the help
// attribute, the 16 rows of the box over them, every other cell as before.
Screen withHelpBox(const Screen& before, uint8_t attr) {
    Screen screen = before;
    for (std::size_t r = 0; r <= 16; ++r) {
        for (std::size_t c = 0; c <= 40; ++c) {
            const bool inBox = r < layout::kHelpBoxRows && c < layout::kHelpBoxRowChars;
            screen.chars[r][c] = inBox ? texts::kHelpBoxRows[r][c] : ' ';
            screen.attrs[r][c] = static_cast<char>(attr);
        }
    }
    return screen;
}

void expectSameScreen(const Screen& actual, const Screen& expected, const char* when) {
    for (std::size_t r = 0; r < 25; ++r) {
        EXPECT_EQ(actual.chars[r], expected.chars[r]) << "characters of row " << r << " " << when;
        EXPECT_EQ(actual.attrs[r], expected.attrs[r]) << "attributes of row " << r << " " << when;
    }
}

// One viewing of the box from the page at 24: the screen before F1, the
// screen while the box is up after the keys typed at it, whether the
// closing key ended the program, and the screen after the next redraw.
struct Viewing {
    Screen before;
    Screen shown;
    bool quit = true;
    Screen after;
    std::optional<pc::ProgramEnded> end;
};

Viewing viewHelp(Scenario& s, const Script& typedAtBox, const Script& closer) {
    // F4 withdraws the redraw, so the page stays as drawn until F1.
    s.edge.feed(ext(scan::kPgDn) + ext(scan::kF4) + ext(scan::kF1) + typedAtBox + closer);

    Viewing viewing;
    EXPECT_FALSE(s.runPasses(2));
    viewing.before = snapshot(s);
    EXPECT_FALSE(s.call([&](viewer::Viewer& v) { viewing.quit = v.mainLoopPass(); }));
    viewing.shown = snapshot(s);
    viewing.end = s.call([](viewer::Viewer& v) { v.mainLoopPass(); });
    viewing.after = snapshot(s);
    return viewing;
}

const Script kEscape = chr(pc::kEsc);

struct DisplayCase {
    const char* name;
    pc::DisplayConfig config;
    std::vector<std::string> arguments;
    uint8_t helpAttr;
};
void PrintTo(const DisplayCase& c, std::ostream* os) {
    *os << c.name;
}

pc::DisplayConfig monochrome() {
    pc::DisplayConfig config;
    config.monochrome = true;
    config.equipmentVideo = 3;
    return config;
}

class HelpBoxOn : public testing::TestWithParam<DisplayCase> {};

TEST_P(HelpBoxOn, ShowsInTheHelpAttributeAndLeavesTheRestOfThePage) {
    const DisplayCase& c = GetParam();
    Scenario s(wideDocument(), c.config, c.arguments);
    s.segment.setByte(layout::kMarkPairsAt + 4, kThirdMarkAttr);

    const Viewing viewing = viewHelp(s, {}, kEscape);

    expectSameScreen(viewing.shown, withHelpBox(viewing.before, c.helpAttr), "while shown");
    EXPECT_FALSE(viewing.quit) << "the ESC that closes the box must not end the program";
    ASSERT_TRUE(viewing.end);
    EXPECT_TRUE(viewing.end->byBreak);
    expectSameScreen(viewing.after, viewing.before, "after the redraw");
}

INSTANTIATE_TEST_SUITE_P(
    BothBuffersBothOutputModes, HelpBoxOn,
    testing::Values(DisplayCase{"ColourDirect", {}, {}, kThirdMarkAttr},
                    DisplayCase{"ColourDosOutput", {}, {"/s"}, kThirdMarkAttr},
                    DisplayCase{"MonochromeDirect", monochrome(), {}, kMonochromeHelpAttr},
                    DisplayCase{"MonochromeDosOutput", monochrome(), {"/s"}, kMonochromeHelpAttr}),
    [](const auto& test) { return std::string(test.param.name); });

struct KeysCase {
    const char* name;
    Script typedAtBox;  // each event in a pump of its own
    Script closer;
};
void PrintTo(const KeysCase& c, std::ostream* os) {
    *os << c.name;
}

class HelpBoxKeys : public testing::TestWithParam<KeysCase> {};

// Whatever is typed at the box changes nothing; only ESC and the right
// button close it, and then the page comes back at the top it had.
TEST_P(HelpBoxKeys, ChangeNothingUntilTheBoxCloses) {
    const KeysCase& c = GetParam();
    const docimage::Document document = wideDocument();
    Scenario s(document);

    const Viewing viewing = viewHelp(s, c.typedAtBox, c.closer);

    expectSameScreen(viewing.shown, withHelpBox(viewing.before, s.viewer.helpAttr()),
                     "while shown");
    EXPECT_FALSE(viewing.quit);
    ASSERT_TRUE(viewing.end);
    EXPECT_TRUE(viewing.end->byBreak) << "the box should have closed on the closing key";
    EXPECT_EQ(s.viewer.view.pageTop, 24);
    EXPECT_EQ(s.viewer.view.forceRedraw, 0);
    expectSameScreen(viewing.after, viewing.before, "after the redraw");
}

INSTANTIATE_TEST_SUITE_P(
    TypedAtTheBox, HelpBoxKeys,
    testing::Values(KeysCase{"EscCloses", {}, kEscape},
                    KeysCase{"RightButtonCloses", {}, click(MouseButton::Right)},
                    KeysCase{"F1Again", ext(scan::kF1), kEscape},
                    KeysCase{"Navigation",
                             ext(scan::kPgDn) + ext(scan::kPgUp) + ext(scan::kDown) +
                                 ext(scan::kUp) + ext(scan::kHome) + ext(scan::kEnd),
                             kEscape},
                    KeysCase{"LeftClicks",
                             press(MouseButton::Left) + release(MouseButton::Left) +
                                 press(MouseButton::Left) + release(MouseButton::Left),
                             kEscape},
                    KeysCase{"MouseMotion", motion(0, 64) + motion(0, -32), kEscape},
                    KeysCase{"CommandsAndDigits",
                             chr('5') + chr('F') + chr('r') + ext(scan::kAltF) + ext(scan::kAltH) +
                                 ext(scan::kF2),
                             kEscape}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(HelpBox, HandsBackZeroWithForceRedrawSetAndTheRedrawRequestUntouched) {
    Scenario s(wideDocument());
    s.edge.feed(chr(pc::kEsc));
    viewer::KeyCode key = 0xFFFF;

    EXPECT_FALSE(s.call([&](viewer::Viewer& v) {
        v.startViewer();
        v.view.redrawPending = 0;
        key = v.showHelp();
    }));

    EXPECT_EQ(key, 0x0000);
    EXPECT_EQ(s.viewer.view.forceRedraw, 1);
    EXPECT_EQ(s.viewer.view.redrawPending, 0);
    const pc::CursorInfo cursor = s.machine.biosReadCursor(0);
    EXPECT_EQ(cursor.row, 16);
    EXPECT_EQ(cursor.column, 0);
}

// A match right of the box stays highlighted while the box is up; closing
// the box forgets it, and the redraw shows it no more.
TEST(HelpBox, ClosingItTakesTheHighlightAway) {
    Scenario s(wideDocument());
    s.edge.feed(chr('F') + typed("target") + chr('\r') + ext(scan::kF1) + chr(pc::kEsc));
    const int row = kTargetLine - 24;
    const auto cellAttr = [&s](int r, int c) { return s.screen().attribute(r, c); };

    // The find prompt and the search, then the page with the match and the help box.
    EXPECT_FALSE(s.runPasses(2));
    ASSERT_EQ(s.viewer.view.pageTop, 24);
    EXPECT_NE(cellAttr(row, kTargetColumn), cellAttr(row, kTargetColumn + 10))
        << "the match should be highlighted while the box is up";
    EXPECT_EQ(s.viewer.search.highlightOn, 0);

    EXPECT_TRUE(s.call([](viewer::Viewer& v) { v.mainLoopPass(); }));
    EXPECT_EQ(s.viewer.view.pageTop, 24);
    EXPECT_EQ(cellAttr(row, kTargetColumn), cellAttr(row, kTargetColumn + 10));
}

}  // namespace
