// Writes the image of the largest document the composer accepts: as many
// one-byte lines as the segment holds. The benchmark's scale case pages,
// searches and jumps through it.
//   scaleimage <image file>
//
// Every line is "x" but for these: a heading (the 00h byte that F2 looks for)
// on the first line, at a third and at two thirds of the way, and on the last
// line, so that each F2 walks a third of the document; and one "z" just above
// the last page, which a search from the last page finds only after it has
// wrapped round and walked almost every line.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "docimage/composer.h"

namespace {

constexpr std::size_t kPage = 24;
constexpr std::size_t kMostLines = 0x7FFF;

docimage::Document documentOf(std::size_t lines) {
    docimage::Document document{"SCALE.TXT", std::vector<std::string>(lines, "x")};
    const std::string heading(1, '\0');
    for (const std::size_t at : {std::size_t{0}, lines / 3, 2 * lines / 3, lines - 1}) {
        document.lines[at] = heading;
    }
    document.lines[lines - kPage - 1].assign(1, 'z');
    return document;
}

// The largest line count the composer takes: it is the one that knows the
// limits of the format.
docimage::ComposeResult largestImage() {
    std::size_t low = 2 * kPage;
    std::size_t high = kMostLines;
    while (low < high) {
        const std::size_t middle = (low + high + 1) / 2;
        if (docimage::composeImage(documentOf(middle)).ok()) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return docimage::composeImage(documentOf(low));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <image file>\n", argv[0]);
        return 2;
    }
    const docimage::ComposeResult image = largestImage();
    if (!image.ok()) {
        std::fprintf(stderr, "%s: %s\n", argv[0], image.refusal.c_str());
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.file.data()),
              static_cast<std::streamsize>(image.file.size()));
    return out.flush() ? 0 : 1;
}
