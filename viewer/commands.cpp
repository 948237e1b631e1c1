// The command keys: find, repeat, next chapter and F3 prepare a search that
// the key step runs at once; export, print and the help box run here. In
// pause mode no key is a command.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "casefold.h"
#include "docimage/layout.h"
#include "screenplaces.h"
#include "viewer/viewer.h"

namespace viewer {

namespace layout = docimage::layout;

namespace {

using CommandResult = Viewer::CommandResult;

constexpr uint8_t kChapterMark = 0x00;  // F2: the byte in every chapter heading
constexpr uint8_t kF3Pattern = 0xFF;

// Handed to the key step after an empty find entry: the ordinary blank that
// the status line's last character write leaves behind. As an ordinary
// non-digit key it redraws nothing and leaves the view where it is.
constexpr KeyCode kAfterEmptyFind = 0x0920;

CommandResult find(Viewer& viewer, KeyCode key) {
    if (viewer.findPrompt()) {
        return {true, key};
    }
    return {false, kAfterEmptyFind};
}

// The pattern and the search lines stay as the last search left them.
CommandResult repeat(Viewer&, KeyCode key) {
    return {true, key};
}

CommandResult chapterSearch(Viewer& viewer, KeyCode key, uint8_t patternByte) {
    viewer.setupChapterSearch(patternByte);
    viewer.setupFreshSearch();
    return {true, key};
}

CommandResult nextChapter(Viewer& viewer, KeyCode key) {
    return chapterSearch(viewer, key, kChapterMark);
}

CommandResult searchF3(Viewer& viewer, KeyCode key) {
    return chapterSearch(viewer, key, kF3Pattern);
}

CommandResult exportCommand(Viewer& viewer, KeyCode) {
    return {false, viewer.exportText()};
}
CommandResult printCommand(Viewer& viewer, KeyCode) {
    return {false, viewer.printText()};
}
CommandResult helpCommand(Viewer& viewer, KeyCode) {
    return {false, viewer.showHelp()};
}

struct Command {
    uint8_t code;  // the scan code, or the capital letter of an ordinary key
    CommandResult (*run)(Viewer&, KeyCode);
};

constexpr Command kExtendedCommands[] = {
    {pc::scan::kF7, find},             // the find prompt
    {pc::scan::kF8, repeat},           // the last search again
    {pc::scan::kF2, nextChapter},      // the next chapter heading
    {pc::scan::kF3, searchF3},         // the next byte FFh
    {pc::scan::kAltF, exportCommand},  // the text to a file
    {pc::scan::kAltH, printCommand},   // the text to the printer
    {pc::scan::kF1, helpCommand},      // the help box
};

constexpr Command kLetterCommands[] = {
    {'R', repeat},
    {'F', find},
};

template <std::size_t N>
const Command* lookUp(const Command (&commands)[N], uint8_t code) {
    const auto found =
        std::find_if(std::begin(commands), std::end(commands),
                     [code](const Command& command) { return command.code == code; });
    return found == std::end(commands) ? nullptr : found;
}

}  // namespace

// Gives whether a search is to run now and the key code the key step goes on
// with: the key itself (a to z as capitals), or what a command handed back.
Viewer::CommandResult Viewer::handleCommandKey(KeyCode key) {
    if (mode.pauseMode != 0) {
        return {false, key};
    }
    if (isExtended(key)) {
        const Command* command = lookUp(kExtendedCommands, lowByte(key));
        return command != nullptr ? command->run(*this, key) : CommandResult{false, key};
    }
    const uint8_t letter = toCapital(lowByte(key));
    const auto folded = static_cast<KeyCode>((key & 0xFF00) | letter);
    const Command* command = lookUp(kLetterCommands, letter);
    return command != nullptr ? command->run(*this, folded) : CommandResult{false, folded};
}

// The find prompt on the status row; true when a search is to run. ESC ends
// the entry as Enter does: what was typed before it is searched for.
bool Viewer::findPrompt() {
    setCursor(kStatusRow, kFindPromptColumn);
    writeStdout(layout::kFindPromptAt, layout::kFindPromptLength);
    restoreCursor();
    setCursor(kStatusRow, kPatternColumn);
    editField(search.patternField);
    hideCursor();
    drawStatusLine();
    if (search.patternField.enteredLength == 0) {
        return false;
    }
    lowerPattern();
    setupFreshSearch();
    return true;
}

void Viewer::lowerPattern() {
    InputField& pattern = search.patternField;
    std::transform(pattern.chars.begin(),
                   pattern.chars.begin() + static_cast<std::ptrdiff_t>(pattern.entered()),
                   pattern.chars.begin(), foldCase);
}

// The search scans from the line after pageTop to the last line and, when
// pageTop is not 0, wraps once to scan from line 1 to the line before it.
void Viewer::setupFreshSearch() {
    search.searchEnd = header_.lineCount();
    search.searchLine = view.pageTop;
    search.searchStart = view.pageTop;
    if (view.pageTop != 0) {
        search.wrapAllowed = 1;
    }
}

// The one-byte pattern, and the search moved on to start after the match
// shown (matchRow is 0 when none is), or at line 0 past the end.
void Viewer::setupChapterSearch(uint8_t patternByte) {
    search.chapterSearch = 1;
    search.patternField.enteredLength = 1;
    search.patternField.chars[0] = patternByte;
    auto start = static_cast<uint16_t>(view.pageTop + search.matchRow + 1);
    if (start >= header_.lineCount()) {
        start = 0;
    }
    search.searchStart = start;
    search.topBeforeChapterSearch = view.pageTop;
    view.pageTop = start;
}

}  // namespace viewer
