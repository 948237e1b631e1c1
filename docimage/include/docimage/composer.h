#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace docimage {

// A document as a producer gives it: its lines (each the record's bytes, TABs,
// chapter marks and all) and the export name, 9 characters such as "DAY17.TXT".
struct Document {
    std::string exportName;
    std::vector<std::string> lines;
};

struct ComposeResult {
    std::vector<uint8_t> file;  // the whole program file, MZ header first
    std::string refusal;        // set when the document breaks a limit; names the line
    bool ok() const { return refusal.empty(); }
};

// The attributes every composed image's header carries, which the viewer
// reads from there: the page's text and the status row.
inline constexpr uint8_t kComposedTextAttr = 0x1F;    // bright white on blue
inline constexpr uint8_t kComposedStatusAttr = 0x4E;  // yellow on red

// Composes the program file of a document: file header, entry jump, header,
// the viewer's region and the records. Refuses a document that breaks a limit
// of the format.
ComposeResult composeImage(const Document& document);

// The bytes of the viewer's region, 3BAh to 10D2h: the same in every image.
std::vector<uint8_t> viewerRegion();

}  // namespace docimage
