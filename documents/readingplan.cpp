/*
 * Derives a day's chapters from the list of four-psalm days instead of a stored plan, so changing
 * one day's count shifts the psalms of all later days.
 */
#include "documents/readingplan.h"

#include <algorithm>
#include <iterator>

namespace documents {

namespace {

constexpr std::string_view kPsalms = "Psalms";
constexpr std::string_view kProverbs = "Proverbs";

// The days whose reading holds four psalms.
constexpr int kFourPsalmDays[] = {6, 7, 9, 10, 11, 19, 26, 28, 29, 30};

int psalmsOn(int day) {
    return std::find(std::begin(kFourPsalmDays), std::end(kFourPsalmDays), day) !=
                   std::end(kFourPsalmDays)
               ? 4
               : 3;
}

}  // namespace

std::vector<ChapterRef> readingPlan(int day) {
    int first = 1;
    // For day 8, days 1 to 5 add 15 and days 6 and 7 add 8, so it starts at Psalm 24 and runs to
    // 26.
    for (int earlier = 1; earlier < day; ++earlier) {
        first += psalmsOn(earlier);
    }
    std::vector<ChapterRef> plan;
    for (int psalm = first; psalm < first + psalmsOn(day); ++psalm) {
        plan.push_back({kPsalms, psalm});
    }
    plan.push_back({kProverbs, day});
    return plan;
}

}  // namespace documents
