// Arbitrary program files through the loader, then every record of whatever
// it accepted walked and expanded: nothing may read or write outside the file
// or the segment.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "docimage/documentheader.h"
#include "docimage/loader.h"
#include "docimage/records.h"
#include "docimage/segment.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const std::vector<uint8_t> tail = docimage::commandTail({"/s"});
    auto segment = std::make_unique<docimage::Segment>();
    const docimage::LoadResult loaded =
        docimage::loadProgram(std::span<const uint8_t>(data, size), tail, *segment);
    if (!loaded.loaded) {
        return 0;
    }
    const docimage::DocumentHeader header(*segment);
    uint16_t record = docimage::findRecord(*segment, 1);
    for (uint16_t line = 0; line < header.lineCount(); ++line) {
        const docimage::RecordText text = docimage::recordLength(*segment, record);
        record = docimage::expandTabs(*segment, text.text, text.length).next;
    }
    (void)header.exportName();
    return 0;
}
