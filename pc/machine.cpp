#include "pc/machine.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <stdexcept>

#include "pc/fdwrite.h"

namespace pc {

namespace {

constexpr uint8_t kDisplayInactiveBit = 0x01;
constexpr uint8_t kBorderColourMask = 0x0F;
constexpr uint8_t kFloatingBus = 0xFF;  // what a read of an absent port gives

constexpr uint16_t kEgaColourMode = 0x0000;
constexpr uint16_t kEgaMonochromeMode = 0x0100;
constexpr uint16_t kEgaMemory256k = 0x0003;

constexpr uint16_t kEquipmentDiskette = 0x0001;  // one diskette drive, bits 6-7 zero

constexpr uint16_t kFirstFileHandle = 5;
constexpr mode_t kNewFileMode = 0666;  // before the umask

int16_t clampToWord(int value) {
    return static_cast<int16_t>(std::clamp<int>(value, std::numeric_limits<int16_t>::min(),
                                                std::numeric_limits<int16_t>::max()));
}

int saturatingAdd(int counter, int step) {
    const long sum = static_cast<long>(counter) + step;
    return static_cast<int>(std::clamp<long>(sum, std::numeric_limits<int16_t>::min(),
                                             std::numeric_limits<int16_t>::max()));
}

// A file may only be made in the current directory: no path, no drive, and
// neither of the directory entries "." and "..".
bool plainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\:") == std::string::npos;
}

uint16_t createErrorFor(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return kErrorPathNotFound;
        case EMFILE:
        case ENFILE:
            return kErrorTooManyOpenFiles;
        default:
            return kErrorAccessDenied;
    }
}

void fillBlank(TextBuffer& buffer) {
    for (uint16_t at = 0; at < TextBuffer::kBytes; at = static_cast<uint16_t>(at + 2)) {
        buffer.write(at, kBlank);
        buffer.write(static_cast<uint16_t>(at + 1), kNormalAttribute);
    }
}

}  // namespace

Machine::Machine(Edge& edge, DisplayConfig config)
    : edge_(edge),
      config_(config),
      cursorRow_(config.cursorRow),
      cursorColumn_(config.cursorColumn),
      cursorStart_(config.cursorStart),
      cursorEnd_(config.cursorEnd),
      mouseInstalled_(edge.mouseAvailable()) {
    fillBlank(colour_);
    fillBlank(mono_);
}

Machine::~Machine() {
    closeFiles();
}

// ---------------------------------------------------------------------------
// DOS, interrupt 21h

// 02h: DOS tests for Ctrl-C before every character it writes.
void Machine::dosCharOut(uint8_t character) {
    if (breakPending()) {
        breakTerminate();
    }
    const uint8_t bytes[] = {character};
    if (edge_.stdoutIsConsole()) {
        consoleOut(bytes);
    } else {
        edge_.writeStdout(bytes);
    }
}

// 07h: no Ctrl-C test, so 03h comes back as a character.
uint8_t Machine::dosDirectInput() {
    waitForKey();
    return takeKey();
}

// 08h: as 07h, but a Ctrl-C ends the program.
uint8_t Machine::dosInput() {
    waitForKey();
    const bool scanCode = scanCodeNext_;
    const uint8_t key = takeKey();
    if (key == kCtrlC && !scanCode) {
        breakTerminate();
    }
    return key;
}

// 0Bh: waits a little for input when none is there, so an idle poll loop
// sleeps; ends the program on a waiting Ctrl-C or an input that has ended.
uint8_t Machine::dosInputStatus() {
    if (keyboard_.empty() && !inputEnded_) {
        present();
        edge_.pumpInput(*this, config_.statusWaitMs);
    }
    if (keyboard_.empty()) {
        if (inputEnded_) {
            breakTerminate();
        }
        return kNoKey;
    }
    if (breakPending()) {
        breakTerminate();
    }
    return kKeyWaiting;
}

// 3Ch: the file is made, or cut to length 0, in the current directory only.
// The attribute is not kept: a host file has none of DOS's attribute bits.
DosResult Machine::dosCreate(const std::string& name, uint16_t /*attribute*/) {
    const std::string fileName = name.substr(0, name.find('\0'));
    if (!plainFileName(fileName)) {
        return {false, kErrorAccessDenied};
    }
    uint16_t handle = kFirstFileHandle;
    while (files_.count(handle) != 0) {
        if (handle == std::numeric_limits<uint16_t>::max()) {
            return {false, kErrorTooManyOpenFiles};
        }
        ++handle;
    }
    const int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kNewFileMode);
    if (fd < 0) {
        return {false, createErrorFor(errno)};
    }
    files_[handle] = fd;
    return {true, handle};
}

// 3Eh: only the handles that 3Ch gave can be closed.
DosResult Machine::dosClose(uint16_t handle) {
    const auto file = files_.find(handle);
    if (file == files_.end()) {
        return {false, kErrorInvalidHandle};
    }
    ::close(file->second);
    files_.erase(file);
    return {true, 0};
}

// 40h: handle 1 (the console or the redirected standard output), 4 (the
// printer) and the handles of created files; any other handle is invalid.
DosResult Machine::dosWrite(uint16_t handle, std::span<const uint8_t> bytes) {
    WriteResult result;
    if (handle == kStdoutHandle && edge_.stdoutIsConsole()) {
        if (breakPending()) {
            breakTerminate();
        }
        consoleOut(bytes);
        result = {true, static_cast<uint16_t>(std::min<std::size_t>(bytes.size(), 0xFFFF))};
    } else if (handle == kStdoutHandle) {
        result = edge_.writeStdout(bytes);
    } else if (handle == kPrinterHandle) {
        result = edge_.writePrinter(bytes);
    } else if (const auto file = files_.find(handle); file != files_.end()) {
        result = writeToDescriptor(file->second, bytes);
    } else {
        result = {false, kErrorInvalidHandle};
    }
    return {result.ok, result.value};
}

// 4Ch: DOS closes what is still open.
void Machine::dosTerminate(uint8_t exitCode) {
    closeFiles();
    present();
    throw ProgramEnded{exitCode, false};
}

// ---------------------------------------------------------------------------
// Video BIOS, interrupt 10h. The machine has one display page, page 0.

void Machine::biosSetCursorShape(uint8_t startLine, uint8_t endLine) {
    cursorStart_ = startLine;
    cursorEnd_ = endLine;
}

void Machine::biosSetCursorPosition(uint8_t /*page*/, uint8_t row, uint8_t column) {
    touchScreen();
    cursorRow_ = row;
    cursorColumn_ = column;
}

CursorInfo Machine::biosReadCursor(uint8_t /*page*/) const {
    return {cursorRow_, cursorColumn_, cursorStart_, cursorEnd_};
}

void Machine::biosScrollUp(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left,
                           uint8_t bottom, uint8_t right) {
    touchScreen();
    scrollWindow(lines, attribute, top, left, std::min<int>(bottom, kLastRow),
                 std::min<int>(right, kLastColumn));
}

void Machine::biosWriteCharAttr(uint8_t /*page*/, uint8_t character, uint8_t attribute,
                                uint16_t count) {
    touchScreen();
    writeCells(character, &attribute, count);
}

void Machine::biosWriteChar(uint8_t /*page*/, uint8_t character, uint16_t count) {
    touchScreen();
    writeCells(character, nullptr, count);
}

// 0Bh/00h: in a text mode the colour sets the border.
void Machine::biosSetBorder(uint8_t colour) {
    border_ = colour & kBorderColourMask;
    ++borderWrites_;
}

// 12h/10h: an EGA or VGA BIOS answers the mode in effect and 256 KB of memory;
// any other BIOS leaves the word as the caller set it.
uint16_t Machine::biosEgaInfo(uint16_t answerWord) const {
    if (!config_.egaBios) {
        return answerWord;
    }
    return (config_.monochrome ? kEgaMonochromeMode : kEgaColourMode) | kEgaMemory256k;
}

// Interrupt 11h.
uint16_t Machine::biosEquipmentList() const {
    const auto video = static_cast<uint16_t>(config_.equipmentVideo & equipment::kVideoMask);
    return static_cast<uint16_t>(kEquipmentDiskette | (video << equipment::kVideoShift));
}

// ---------------------------------------------------------------------------
// Mouse driver, interrupt 33h. Without a driver the calls change nothing and
// answer 0.

// 00h: the reset forgets the presses; it leaves the motion counters, which
// the caller reads to drop motion made before.
uint16_t Machine::mouseReset() {
    ++mouseCalls_;
    mouseInstalled_ = edge_.mouseAvailable();
    pressCounts_ = {};
    return mouseInstalled_ ? mouse::kInstalled : 0;
}

// 05h.
ButtonPress Machine::mouseButtonPress(uint16_t button) {
    ++mouseCalls_;
    if (!mouseInstalled_) {
        return {0, 0};
    }
    const auto state = static_cast<uint16_t>((leftDown_ ? mouse::kLeftButtonDown : 0) |
                                             (rightDown_ ? mouse::kRightButtonDown : 0));
    uint16_t presses = 0;
    if (button < pressCounts_.size()) {
        presses = pressCounts_[button];
        pressCounts_[button] = 0;
    }
    return {state, presses};
}

// 0Bh.
MotionCounters Machine::mouseMotion() {
    ++mouseCalls_;
    const MotionCounters counters{clampToWord(motionX_), clampToWord(motionY_)};
    motionX_ = 0;
    motionY_ = 0;
    return counters;
}

// ---------------------------------------------------------------------------
// Display ports

uint8_t Machine::portIn(uint16_t port) {
    if (port != kStatusPort) {
        return kFloatingBus;
    }
    ++statusPortReads_;
    const unsigned period = std::max(config_.retracePeriod, 1u);
    return statusPortReads_ % period == 0 ? kRetraceBit | kDisplayInactiveBit : 0;
}

void Machine::portOut(uint16_t port, uint8_t value) {
    if (port == kModeControlPort) {
        modeControl_ = value;
        ++modeControlWrites_;
    }
}

// ---------------------------------------------------------------------------
// The text buffers

uint8_t Machine::videoRead(uint16_t segment, uint16_t offset) const {
    if (segment != kColourSegment && segment != kMonoSegment) {
        return 0;
    }
    return textBuffer(segment).read(offset);
}

const TextBuffer& Machine::textBuffer(uint16_t segment) const {
    if (segment == kColourSegment) {
        return colour_;
    }
    if (segment == kMonoSegment) {
        return mono_;
    }
    throw std::out_of_range("no text buffer at this segment");
}

uint16_t Machine::displaySegment() const {
    return monochromeAdapter() ? kMonoSegment : kColourSegment;
}

ScreenView Machine::screenView() const {
    ScreenView view;
    view.cells = displayBuffer().bytes().first(static_cast<std::size_t>(kColumns * kRows * 2));
    view.cursorRow = cursorRow_;
    view.cursorColumn = cursorColumn_;
    view.cursorVisible = (cursorStart_ & kCursorHiddenBit) == 0;
    view.blinkEnabled = (modeControl_ & kBlinkBit) != 0;
    view.borderColour = border_;
    view.screenMode = screenMode_;
    return view;
}

// ---------------------------------------------------------------------------
// InputSink

void Machine::keyBytes(std::span<const uint8_t> bytes) {
    keyboard_.insert(keyboard_.end(), bytes.begin(), bytes.end());
}

void Machine::mousePress(MouseButton button) {
    if (!mouseInstalled_) {
        return;
    }
    const auto index = static_cast<std::size_t>(button);
    if (pressCounts_[index] < std::numeric_limits<uint16_t>::max()) {
        ++pressCounts_[index];
    }
    (button == MouseButton::Left ? leftDown_ : rightDown_) = true;
}

void Machine::mouseRelease(MouseButton button) {
    (button == MouseButton::Left ? leftDown_ : rightDown_) = false;
}

void Machine::mouseMotion(int dx, int dy) {
    if (!mouseInstalled_) {
        return;
    }
    motionX_ = saturatingAdd(motionX_, dx);
    motionY_ = saturatingAdd(motionY_, dy);
}

void Machine::inputEnded() {
    inputEnded_ = true;
}

// ---------------------------------------------------------------------------
// Inner working

// Hands the edge the screen, unless it already shows exactly this.
void Machine::present() {
    const ScreenView view = screenView();
    PresentedScreen now;
    std::copy(view.cells.begin(), view.cells.end(), now.cells.begin());
    now.cursorRow = view.cursorRow;
    now.cursorColumn = view.cursorColumn;
    now.cursorVisible = view.cursorVisible;
    now.blinkEnabled = view.blinkEnabled;
    now.borderColour = view.borderColour;
    now.screenMode = view.screenMode;
    if (presentedOnce_ && now == presented_) {
        return;
    }
    presented_ = now;
    presentedOnce_ = true;
    edge_.present(view);
}

// DOS's end on Ctrl-C: no "^C", the screen and the cursor stay as they are.
void Machine::breakTerminate() {
    closeFiles();
    present();
    throw ProgramEnded{0, true};
}

// DOS's Ctrl-C test: looks at the waiting key only, and takes it when it is
// a Ctrl-C. The scan code of an extended key is never one.
bool Machine::breakPending() {
    if (keyboard_.empty() || scanCodeNext_ || keyboard_.front() != kCtrlC) {
        return false;
    }
    keyboard_.pop_front();
    return true;
}

void Machine::waitForKey() {
    while (keyboard_.empty()) {
        if (inputEnded_) {
            breakTerminate();
        }
        present();
        edge_.pumpInput(*this, -1);
    }
}

uint8_t Machine::takeKey() {
    const uint8_t key = keyboard_.front();
    keyboard_.pop_front();
    scanCodeNext_ = key == kExtendedLead && !scanCodeNext_;
    return key;
}

// Console output before the screen is taken over also goes to the shell's
// terminal as it stands.
void Machine::consoleOut(std::span<const uint8_t> bytes) {
    if (!screenMode_ && !bytes.empty()) {
        edge_.lineModeOutput(bytes);
    }
    for (uint8_t character : bytes) {
        consoleChar(character);
    }
}

// One character as the BIOS teletype writes it: glyphs keep their cell's
// attribute and move the cursor on, wrapping at the end of a row.
void Machine::consoleChar(uint8_t character) {
    switch (character) {
        case kCarriageReturn:
            cursorColumn_ = 0;
            return;
        case kLineFeed:
            lineFeed();
            return;
        case kBackspace:
            if (cursorColumn_ > 0) {
                --cursorColumn_;
            }
            return;
        case kBell:
            edge_.bell();
            return;
        default:
            break;
    }
    displayBuffer().write(TextBuffer::cellOffset(cursorRow_, cursorColumn_), character);
    if (cursorColumn_ < kLastColumn) {
        ++cursorColumn_;
        return;
    }
    cursorColumn_ = 0;
    lineFeed();
}

// One row down; at the bottom row the screen scrolls up and the new row is
// blank in the attribute of the cell under the cursor.
void Machine::lineFeed() {
    if (cursorRow_ < kLastRow) {
        ++cursorRow_;
        return;
    }
    cursorRow_ = kLastRow;
    const uint8_t attribute =
        displayBuffer().attribute(cursorRow_, std::min<int>(cursorColumn_, kLastColumn));
    scrollWindow(1, attribute, 0, 0, kLastRow, kLastColumn);
}

void Machine::touchScreen() {
    screenMode_ = true;
}

// Moves the window's rows up by lines (0: the whole window) and blanks the
// rows freed at its bottom in the attribute.
void Machine::scrollWindow(uint8_t lines, uint8_t attribute, int top, int left, int bottom,
                           int right) {
    if (top > bottom || left > right) {
        return;
    }
    TextBuffer& buffer = displayBuffer();
    const int height = bottom - top + 1;
    const int shift = (lines == 0 || lines >= height) ? height : lines;
    for (int row = top; row <= bottom; ++row) {
        const int source = row + shift;
        for (int column = left; column <= right; ++column) {
            const uint16_t to = TextBuffer::cellOffset(row, column);
            if (source <= bottom) {
                const uint16_t from = TextBuffer::cellOffset(source, column);
                buffer.write(to, buffer.read(from));
                buffer.write(static_cast<uint16_t>(to + 1),
                             buffer.read(static_cast<uint16_t>(from + 1)));
            } else {
                buffer.write(to, kBlank);
                buffer.write(static_cast<uint16_t>(to + 1), attribute);
            }
        }
    }
}

// Writes count cells from the cursor on, the cursor staying where it is;
// without an attribute each cell keeps its own.
void Machine::writeCells(uint8_t character, const uint8_t* attribute, uint16_t count) {
    TextBuffer& buffer = displayBuffer();
    const uint16_t start = TextBuffer::cellOffset(cursorRow_, cursorColumn_);
    for (uint16_t i = 0; i < count; ++i) {
        const uint32_t at = start + 2u * i;
        if (at >= TextBuffer::kBytes) {
            return;
        }
        buffer.write(static_cast<uint16_t>(at), character);
        if (attribute != nullptr) {
            buffer.write(static_cast<uint16_t>(at + 1), *attribute);
        }
    }
}

void Machine::closeFiles() {
    for (const auto& [handle, fd] : files_) {
        ::close(fd);
    }
    files_.clear();
}

// With an EGA or VGA BIOS the mode in effect decides; otherwise the
// equipment list's initial video mode does.
bool Machine::monochromeAdapter() const {
    if (config_.egaBios) {
        return config_.monochrome;
    }
    return (config_.equipmentVideo & equipment::kVideoMask) == equipment::kVideoMonochrome;
}

TextBuffer& Machine::displayBuffer() {
    return monochromeAdapter() ? mono_ : colour_;
}

const TextBuffer& Machine::displayBuffer() const {
    return monochromeAdapter() ? mono_ : colour_;
}

}  // namespace pc
