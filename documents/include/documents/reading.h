#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "docimage/composer.h"
#include "documents/kjvtext.h"
#include "documents/readingplan.h"

// The layout of one day's reading into line records.
namespace documents {

inline constexpr std::size_t kMaxRecordLength = 63;

// Four TABs, blanks and "June d": 15 bytes for every day.
std::string dateLine(int day);

// TAB, blank, the chapter mark 00h, the book's name, two blanks, the number.
std::string headingLine(const ChapterRef& chapter);

struct VerseLines {
    std::vector<std::string> lines;
    std::string refusal;  // set when a word cannot be placed within a record
};

// The verse's first line is TAB, three blanks, its number, a point, a blank
// and the text; each further line TAB, two blanks and the text. The text is
// wrapped at blanks so that no record exceeds 63 bytes.
VerseLines verseLines(const Verse& verse);

struct Chapter {
    ChapterRef ref;
    std::vector<Verse> verses;
};

struct Reading {
    docimage::Document document;
    std::string refusal;
    bool ok() const { return refusal.empty(); }
};

// The date line, three blank lines, then each chapter: heading, blank line,
// verse lines, blank line; days 9 and 11 end with one blank line more.
Reading readingDocument(int day, const std::vector<Chapter>& chapters);

// "DAY17.TXT" for day 17.
std::string exportName(int day);

}  // namespace documents
