// Runs one image in-process on the scripted machine with the keys of a file
// (bytes as a redirected standard input gives them) and prints the screen it
// ends with: one line per row, 80 cells of "glyph:attribute" in hexadecimal,
// the glyph as its Unicode code point. scripts/screenshot.py draws it.
//
// usage: screendump IMAGE KEYS [ARGUMENT...]
#include <cstdio>
#include <string>
#include <vector>

#include "host/terminalglyphs.h"
#include "support/files.h"
#include "support/scenario.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s IMAGE KEYS [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    const std::vector<uint8_t> image = testing_support::fileBytes(argv[1]);
    const std::vector<uint8_t> keys = testing_support::fileBytes(argv[2]);
    const std::vector<std::string> arguments(argv + 3, argv + argc);

    testing_support::Scenario run(image, {}, arguments);
    if (!run.loaded.loaded) {
        std::fprintf(stderr, "%s: %s\n", argv[1], run.loaded.refusal.c_str());
        return 1;
    }
    for (uint8_t b : keys) {
        run.edge.feed(testing_support::chr(b));
    }
    run.run();

    const testing_support::ScreenReader screen = run.screen();
    for (int row = 0; row < pc::kRows; ++row) {
        for (int column = 0; column < pc::kColumns; ++column) {
            std::printf("%04X:%02X ",
                        static_cast<unsigned>(host::glyphOf(screen.character(row, column))),
                        screen.attribute(row, column));
        }
        std::printf("\n");
    }
    return 0;
}
