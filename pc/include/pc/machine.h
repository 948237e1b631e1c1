#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <span>
#include <string>

#include "pc/edge.h"
#include "pc/facts.h"

namespace pc {

// Thrown by DOS function 4Ch and by DOS's break termination (Ctrl-C, or the
// end of redirected input); caught in main and by tests.
struct ProgramEnded {
    uint8_t exitCode = 0;
    bool byBreak = false;
};

// The display and BIOS set-up of the emulated PC. The default is a colour VGA.
struct DisplayConfig {
    bool egaBios = true;      // an EGA or VGA BIOS answers video function 12h/10h
    bool monochrome = false;  // the monochrome mode is in effect (adapter on B000h)
    uint8_t equipmentVideo = equipment::kVideo80x25;  // the equipment list's bits 4-5
    unsigned retracePeriod = 4;  // every Nth read of 3DAh reports a retrace (1: always)
    uint8_t cursorRow = 0;       // where DOS leaves the cursor at start
    uint8_t cursorColumn = 0;
    uint8_t cursorStart = 0x06;  // the cursor shape at start
    uint8_t cursorEnd = 0x07;
    int statusWaitMs = 50;  // how long a status call without a key waits for input
};

struct CursorInfo {
    uint8_t row;
    uint8_t column;
    uint8_t startLine;
    uint8_t endLine;
};

struct DosResult {
    bool ok = false;     // carry clear
    uint16_t value = 0;  // handle or byte count, or the error code
};

struct ButtonPress {
    uint16_t buttonState;  // bit 0 set while the left button is down
    uint16_t pressCount;   // presses since the previous query of this button
};

struct MotionCounters {
    int16_t horizontal;
    int16_t vertical;
};

// One text buffer: 8192 cells of (character, attribute); writes past its end
// are dropped, reads there give 0.
class TextBuffer {
  public:
    static constexpr std::size_t kBytes = 8192 * 2;
    uint8_t read(uint16_t offset) const { return offset < kBytes ? bytes_[offset] : 0; }
    void write(uint16_t offset, uint8_t value) {
        if (offset < kBytes) {
            bytes_[offset] = value;
        }
    }
    uint8_t character(int row, int column) const { return read(cellOffset(row, column)); }
    uint8_t attribute(int row, int column) const {
        return read(static_cast<uint16_t>(cellOffset(row, column) + 1));
    }
    std::span<const uint8_t> bytes() const { return bytes_; }
    static uint16_t cellOffset(int row, int column) {
        return static_cast<uint16_t>(row * kColumns * 2 + column * 2);
    }

  private:
    std::array<uint8_t, kBytes> bytes_{};
};

// The emulated PC: DOS, the video BIOS and equipment list, the mouse driver,
// the display ports and the two text buffers. The viewer reaches the platform
// through these services only.
class Machine : public InputSink {
  public:
    explicit Machine(Edge& edge, DisplayConfig config = {});
    ~Machine() override;  // closes the files still open
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // DOS, interrupt 21h.
    void dosCharOut(uint8_t character);                                   // 02h
    uint8_t dosDirectInput();                                             // 07h
    uint8_t dosInput();                                                   // 08h
    uint8_t dosInputStatus();                                             // 0Bh
    DosResult dosCreate(const std::string& name, uint16_t attribute);     // 3Ch
    DosResult dosClose(uint16_t handle);                                  // 3Eh
    DosResult dosWrite(uint16_t handle, std::span<const uint8_t> bytes);  // 40h
    [[noreturn]] void dosTerminate(uint8_t exitCode);                     // 4Ch

    // Video BIOS, interrupt 10h; every call acts on display page 0 of the
    // buffer of the adapter in use.
    void biosSetCursorShape(uint8_t startLine, uint8_t endLine);            // 01h
    void biosSetCursorPosition(uint8_t page, uint8_t row, uint8_t column);  // 02h
    CursorInfo biosReadCursor(uint8_t page) const;                          // 03h
    void biosScrollUp(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom,
                      uint8_t right);  // 06h
    void biosWriteCharAttr(uint8_t page, uint8_t character, uint8_t attribute,
                           uint16_t count);                               // 09h
    void biosWriteChar(uint8_t page, uint8_t character, uint16_t count);  // 0Ah
    void biosSetBorder(uint8_t colour);                                   // 0Bh/00h
    uint16_t biosEgaInfo(uint16_t answerWord) const;  // 12h/10h: the word preset by the caller
    uint16_t biosEquipmentList() const;               // interrupt 11h

    // Mouse driver, interrupt 33h.
    uint16_t mouseReset();                          // 00h: FFFFh when installed
    ButtonPress mouseButtonPress(uint16_t button);  // 05h: 0 left, 1 right
    MotionCounters mouseMotion();                   // 0Bh

    // Display ports.
    uint8_t portIn(uint16_t port);
    void portOut(uint16_t port, uint8_t value);

    // Direct access to the text buffers at B800h and B000h.
    uint8_t videoRead(uint16_t segment, uint16_t offset) const;
    void videoWrite(uint16_t segment, uint16_t offset, uint8_t value);

    // InputSink: the edge delivers input here.
    void keyBytes(std::span<const uint8_t> bytes) override;
    void mousePress(MouseButton button) override;
    void mouseRelease(MouseButton button) override;
    void mouseMotion(int dx, int dy) override;
    void inputEnded() override;

    // What tests and edges inspect.
    const TextBuffer& textBuffer(uint16_t segment) const;
    uint16_t displaySegment() const;  // the buffer the adapter shows
    ScreenView screenView() const;
    uint8_t borderColour() const { return border_; }
    int borderWrites() const { return borderWrites_; }
    uint8_t modeControl() const { return modeControl_; }
    int modeControlWrites() const { return modeControlWrites_; }
    unsigned statusPortReads() const { return statusPortReads_; }
    int mouseDriverCalls() const { return mouseCalls_; }
    bool screenMode() const { return screenMode_; }
    const DisplayConfig& config() const { return config_; }
    std::size_t openFiles() const { return files_.size(); }

  private:
    // The first 80 x 25 cells and the display state as last presented.
    struct PresentedScreen {
        std::array<uint8_t, kColumns * kRows * 2> cells{};
        uint8_t cursorRow = 0;
        uint8_t cursorColumn = 0;
        bool cursorVisible = false;
        bool blinkEnabled = false;
        uint8_t borderColour = 0;
        bool screenMode = false;
        bool operator==(const PresentedScreen&) const = default;
    };

    void present();
    [[noreturn]] void breakTerminate();
    bool breakPending();
    void consoleOut(std::span<const uint8_t> bytes);
    void consoleChar(uint8_t character);
    void lineFeed();
    void touchScreen();
    void scrollWindow(uint8_t lines, uint8_t attribute, int top, int left, int bottom, int right);
    void writeCells(uint8_t character, const uint8_t* attribute, uint16_t count);
    void waitForKey();
    uint8_t takeKey();
    void closeFiles();
    bool monochromeAdapter() const;
    TextBuffer& displayBuffer();
    const TextBuffer& displayBuffer() const;

    Edge& edge_;
    DisplayConfig config_;
    TextBuffer colour_;
    TextBuffer mono_;
    uint8_t cursorRow_;
    uint8_t cursorColumn_;
    uint8_t cursorStart_;
    uint8_t cursorEnd_;
    uint8_t border_ = 0;
    int borderWrites_ = 0;
    uint8_t modeControl_ = 0x29;  // 80x25 text, video on, blinking
    int modeControlWrites_ = 0;
    unsigned statusPortReads_ = 0;
    bool screenMode_ = false;
    bool presentedOnce_ = false;
    PresentedScreen presented_;

    std::deque<uint8_t> keyboard_;
    bool inputEnded_ = false;
    bool scanCodeNext_ = false;  // the last byte taken was the 00h of an extended key

    bool mouseInstalled_ = false;
    int mouseCalls_ = 0;
    bool leftDown_ = false;
    bool rightDown_ = false;
    std::array<uint16_t, 2> pressCounts_{};
    int motionX_ = 0;
    int motionY_ = 0;

    std::map<uint16_t, int> files_;  // DOS handle -> host descriptor
};

// A write to a segment that holds no text buffer is lost. Inline: every byte
// of a page that the viewer draws comes this way. The screen-in-use test
// comes first: once it is in use, which buffer the adapter shows no longer
// matters here.
inline void Machine::videoWrite(uint16_t segment, uint16_t offset, uint8_t value) {
    if (segment == kColourSegment) {
        colour_.write(offset, value);
    } else if (segment == kMonoSegment) {
        mono_.write(offset, value);
    } else {
        return;
    }
    if (!screenMode_ && segment == displaySegment()) {
        touchScreen();
    }
}

}  // namespace pc
