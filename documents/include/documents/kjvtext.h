#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "documents/readingplan.h"

// The King James text of a chapter, as Debian's `bible` command (package
// bible-kjv) prints it.
namespace documents {

struct Verse {
    int number;
    std::string text;  // bytes 20h to 7Eh only
};

struct ChapterText {
    std::vector<Verse> verses;
    std::string refusal;  // set when the text could not be read; says why
    bool ok() const { return refusal.empty(); }
};

// The verses in what `bible -f` prints for one chapter: a verse a line, each
// its reference ("Psa23:1"), a blank and the text. Refuses output that is not
// the chapter asked for, verses out of order, and bytes outside 20h to 7Eh.
ChapterText parseChapter(std::string_view output, const ChapterRef& chapter);

// Runs the command at `biblePath` for the whole chapter, without a shell, and
// parses what it prints.
ChapterText readChapter(const std::string& biblePath, const ChapterRef& chapter);

}  // namespace documents
