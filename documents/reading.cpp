/*
 * Turns a day's chapters into the line records of a document. readingDocument sets the export
 * name, then appends the date line, headings, blank records and the wrapped lines from verseLines
 * in reading order. Lengths are counted in stored bytes, so a TAB counts as one. A word too long
 * for a record stops the work, and the refusal gains the book and chapter on its way out.
 */
#include "documents/reading.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string_view>

namespace documents {

namespace {

// A blank line is a record of one blank, not one of length 0.
constexpr std::string_view kBlankLine = " ";
constexpr std::string_view kDateIndent = "\t\t\t\t";
constexpr std::string_view kMonth = "June ";
constexpr std::string_view kVerseIndent = "\t   ";
constexpr std::string_view kContinuationIndent = "\t  ";
// The length is given because a view made from the bare literal would end before the 00h byte.
constexpr std::string_view kHeadingStart{"\t \0", 3};
constexpr std::string_view kHeadingGap = "  ";
constexpr std::size_t kDateLineLength = 15;
constexpr int kBlankLinesAfterDate = 3;

// The days whose last chapter is followed by a second blank line.
constexpr int kClosingBlankDays[] = {9, 11};

// The views point into `text`, which must outlive them. Runs of blanks count as one separator, so
// the original spacing is not kept.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> found;
    std::size_t at = text.find_first_not_of(' ');
    while (at != std::string_view::npos) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        found.push_back(text.substr(at, end - at));
        at = text.find_first_not_of(' ', end);
    }
    return found;
}

}  // namespace

std::string dateLine(int day) {
    const std::string date = std::string(kMonth) + std::to_string(day);
    // "June 5" has 6 bytes and gets 5 blanks, "June 17" has 7 and gets 4; with the four TABs both
    // make 15.
    const std::size_t blanks = kDateLineLength - kDateIndent.size() - date.size();
    return std::string(kDateIndent) + std::string(blanks, ' ') + date;
}

std::string headingLine(const ChapterRef& chapter) {
    return std::string(kHeadingStart) + std::string(chapter.book) + std::string(kHeadingGap) +
           std::to_string(chapter.chapter);
}

VerseLines verseLines(const Verse& verse) {
    VerseLines out;
    std::string line = std::string(kVerseIndent) + std::to_string(verse.number) + ". ";
    bool lineHasWord = false;
    for (std::string_view word : words(verse.text)) {
        // The 1 is the joining blank: a line of 60 bytes still takes a word of 2, giving 63, while
        // a word of 3 moves to the next line.
        if (lineHasWord && line.size() + 1 + word.size() > kMaxRecordLength) {
            out.lines.push_back(line);
            line = std::string(kContinuationIndent);
            lineHasWord = false;
        }
        if (lineHasWord) {
            line += ' ';
        }
        line += word;
        lineHasWord = true;
        // Joined words were measured above, so this catches a word standing alone after its
        // indent. The 3 bytes of a continuation indent leave room for 60.
        if (line.size() > kMaxRecordLength) {
            out.refusal = "verse " + std::to_string(verse.number) + ": the word \"" +
                          std::string(word) + "\" does not fit in a line of 63 bytes";
            out.lines.clear();
            return out;
        }
    }
    out.lines.push_back(line);
    return out;
}

Reading readingDocument(int day, const std::vector<Chapter>& chapters) {
    Reading reading;
    reading.document.exportName = exportName(day);
    std::vector<std::string>& lines = reading.document.lines;
    lines.push_back(dateLine(day));
    lines.insert(lines.end(), kBlankLinesAfterDate, std::string(kBlankLine));
    for (const Chapter& chapter : chapters) {
        lines.push_back(headingLine(chapter.ref));
        lines.emplace_back(kBlankLine);
        for (const Verse& verse : chapter.verses) {
            VerseLines wrapped = verseLines(verse);
            if (!wrapped.refusal.empty()) {
                reading.refusal = std::string(chapter.ref.book) + " " +
                                  std::to_string(chapter.ref.chapter) + ", " + wrapped.refusal;
                // The document still holds the lines laid out so far, so callers must test ok()
                // before using it.
                return reading;
            }
            lines.insert(lines.end(), wrapped.lines.begin(), wrapped.lines.end());
        }
        lines.emplace_back(kBlankLine);
    }
    if (std::find(std::begin(kClosingBlankDays), std::end(kClosingBlankDays), day) !=
        std::end(kClosingBlankDays)) {
        lines.emplace_back(kBlankLine);
    }
    return reading;
}

std::string exportName(int day) {
    char name[16];
    std::snprintf(name, sizeof name, "DAY%02d.TXT", day);
    return name;
}

}  // namespace documents
