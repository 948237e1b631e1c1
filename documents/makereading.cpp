// Writes the thirty image files DAY01.EXE to DAY30.EXE into a folder: each
// day's reading read through the bible command, laid out and composed.
//   makereading <bible command> <image folder>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "docimage/composer.h"
#include "documents/kjvtext.h"
#include "documents/reading.h"
#include "documents/readingplan.h"

namespace {

struct Outcome {
    std::vector<uint8_t> file;
    std::string refusal;
};

Outcome composeDay(const std::string& biblePath, int day) {
    std::vector<documents::Chapter> chapters;
    for (const documents::ChapterRef& ref : documents::readingPlan(day)) {
        documents::ChapterText text = documents::readChapter(biblePath, ref);
        if (!text.ok()) {
            return {{}, text.refusal};
        }
        chapters.push_back({ref, std::move(text.verses)});
    }
    const documents::Reading reading = documents::readingDocument(day, chapters);
    if (!reading.ok()) {
        return {{}, reading.refusal};
    }
    docimage::ComposeResult composed = docimage::composeImage(reading.document);
    return {std::move(composed.file), composed.refusal};
}

// Writes beside the target and renames, so that a failed run leaves no
// partial image behind for the build to take as up to date.
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::string partial = path + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            return false;
        }
    }
    return std::rename(partial.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <bible command> <image folder>\n", argv[0]);
        return 2;
    }
    const std::string biblePath = argv[1];
    const std::string folder = argv[2];
    for (int day = 1; day <= documents::kDays; ++day) {
        const Outcome outcome = composeDay(biblePath, day);
        if (!outcome.refusal.empty()) {
            std::fprintf(stderr, "%s: day %d: %s\n", argv[0], day, outcome.refusal.c_str());
            return 1;
        }
        char name[16];
        std::snprintf(name, sizeof name, "/DAY%02d.EXE", day);
        if (!writeFile(folder + name, outcome.file)) {
            std::fprintf(stderr, "%s: cannot write %s%s\n", argv[0], folder.c_str(), name);
            return 1;
        }
    }
    return 0;
}
