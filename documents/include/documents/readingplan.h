#pragma once

#include <string_view>
#include <vector>

// The month's reading plan: day d reads Psalms, then Proverbs d. Psalms 1 to
// 100 are read in order, four on the days of five chapters and three on the
// others.
namespace documents {

inline constexpr int kDays = 30;

struct ChapterRef {
    std::string_view book;  // as the heading names it
    int chapter;
};

// The chapters of day `day` (1 to 30), in reading order.
std::vector<ChapterRef> readingPlan(int day);

}  // namespace documents
