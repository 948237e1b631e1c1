// The search through the lines for the pattern the set-up left, with its one
// wrap-around, and the highlight painted over the matched cells.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "casefold.h"
#include "docimage/characters.h"
#include "docimage/records.h"
#include "viewer/viewer.h"

namespace viewer {

namespace {

constexpr uint8_t kMonochromeHighlight = 0xF0;

struct Match {
    uint16_t line;
    uint8_t position;
};

// The leftmost position in the line at which every byte of the pattern
// equals the line's byte, A-Z folded on both sides. A match lies wholly
// within the line; an empty pattern matches nowhere.
std::optional<uint8_t> matchInLine(const docimage::Segment& segment,
                                   const docimage::RecordText& line, const InputField& pattern) {
    const std::size_t n = pattern.entered();
    if (n == 0) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i + n <= line.length; ++i) {
        bool matches = true;
        for (std::size_t k = 0; k < n && matches; ++k) {
            const uint8_t byte = segment.byte(static_cast<uint16_t>(line.text + i + k));
            matches = foldCase(byte) == foldCase(pattern.chars[k]);
        }
        if (matches) {
            return static_cast<uint8_t>(i);
        }
    }
    return std::nullopt;
}

// One leg: the lines after searchLine and below searchEnd, in order, walked
// from the first record once and then record by record.
std::optional<Match> scanLeg(const Viewer& viewer, const docimage::Segment& segment) {
    const SearchState& search = viewer.search;
    const auto first = static_cast<uint16_t>(search.searchLine + 1);
    if (first >= search.searchEnd) {
        return std::nullopt;
    }
    uint16_t record = docimage::findRecord(segment, static_cast<uint16_t>(first + 1));
    for (uint16_t line = first; line < search.searchEnd; ++line) {
        const docimage::RecordText text = docimage::recordLength(segment, record);
        if (const std::optional<uint8_t> position =
                matchInLine(segment, text, search.patternField)) {
            return Match{line, *position};
        }
        record = docimage::nextRecord(text);
    }
    return std::nullopt;
}

}  // namespace

// Gives matchFound and the new page top: on a match the top of the 24-line
// page that holds it; on a miss the view of before the key.
Viewer::SearchResult Viewer::findNext() {
    std::optional<Match> match = scanLeg(*this, segment_);
    if (!match && search.wrapAllowed != 0) {
        search.wrapAllowed = 0;
        search.searchEnd = search.searchStart;
        search.searchLine = 0;
        match = scanLeg(*this, segment_);
    }

    if (match) {
        search.matchColumn = match->position;
        search.searchLine = match->line;
        const uint16_t top =
            pageToTop(static_cast<uint16_t>(match->line / ViewState::pageHeight + 1));
        search.matchRow = static_cast<uint8_t>(match->line - top);
        setCursor(search.matchRow, search.matchColumn);
        search.highlightOn = 1;
        search.chapterSearch = 0;
        return {true, top};
    }

    machine_.dosCharOut(pc::kBell);
    // A chapter set-up moved pageTop to where its search began; the view it
    // gives back is the one of before the key.
    const uint16_t viewTop =
        search.chapterSearch != 0 ? search.topBeforeChapterSearch : view.pageTop;
    clearMatch();
    search.chapterSearch = 0;
    return {false, viewTop};
}

// Worked out on every call; written only while the highlight is on, straight
// into the text buffer in both output modes and without a retrace wait.
void Viewer::paintHighlight() {
    const uint16_t rowStart = matchRowOffset();
    computeMatchScreenColumn();
    const auto cell = static_cast<uint16_t>(rowStart + pc::kCellBytes * search.matchScreenColumn);
    if (search.highlightOn != 1) {
        return;
    }
    const uint8_t attribute = highlightAttr();
    const std::size_t cells = search.patternField.entered();
    for (std::size_t i = 0; i < cells; ++i) {
        const auto attributeByte = static_cast<uint16_t>(cell + pc::kCellBytes * i + 1);
        machine_.videoWrite(screen.videoSegment, attributeByte, attribute);
    }
}

// The column at which the direct drawing puts the first matched byte: among
// the bytes before it a TAB takes 8 cells and a mark byte none. A byte is
// tested for TAB before the mark bytes.
void Viewer::computeMatchScreenColumn() {
    const uint16_t record =
        docimage::findRecord(segment_, static_cast<uint16_t>(search.searchLine + 1));
    const docimage::RecordText line = docimage::recordLength(segment_, record);
    uint8_t tabs = 0;
    uint8_t marks = 0;
    for (uint16_t i = 0; i < search.matchColumn; ++i) {
        const uint8_t byte = segment_.byte(static_cast<uint16_t>(line.text + i));
        if (byte == docimage::kTab) {
            ++tabs;
        } else if (header_.markFor(byte)) {
            ++marks;
        }
    }
    search.matchScreenColumn =
        static_cast<uint8_t>(search.matchColumn + (docimage::kTabWidth - 1) * tabs - marks);
}

uint16_t Viewer::matchRowOffset() const {
    return static_cast<uint16_t>(search.matchRow * pc::kRowBytes);
}

uint8_t Viewer::highlightAttr() const {
    if (screen.videoSegment == pc::kColourSegment) {
        return static_cast<uint8_t>(header_.statusAttr() | pc::attribute::kBrightBit);
    }
    return kMonochromeHighlight;
}

}  // namespace viewer
