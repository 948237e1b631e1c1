#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <span>
#include <string>

#include "pc/edge.h"
#include "pc/facts.h"
#include "pc/textbuffer.h"

namespace pc {

// Thrown by DOS function 4Ch and by DOS's break termination (Ctrl-C, or the
// end of redirected input); caught in main and by tests.
struct ProgramEnded {
    uint8_t exitCode = 0;  // 4Ch's code; 0 after a break
    bool byBreak = false;  // ended by Ctrl-C or the end of input, not by 4Ch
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
    // How long a status call without a key waits for input, unless the
    // program has only polled since the status call before (then it waits
    // until input comes).
    int statusWaitMs = 50;
};

// BIOS 03h's answer: the cursor's place and shape.
struct CursorInfo {
    uint8_t row;
    uint8_t column;
    uint8_t startLine;  // bit 5 set: the cursor is hidden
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

// Mouse 0Bh's answer: mickeys since the previous query, positive to the
// right and downwards.
struct MotionCounters {
    int16_t horizontal;
    int16_t vertical;
};

// The emulated PC: DOS, the video BIOS and equipment list, the mouse driver,
// the display ports and the two text buffers. The viewer reaches the platform
// through these services only. The member functions of each device are
// defined in a file of its own: dos.cpp, videobios.cpp, display.cpp and
// mouse.cpp.
class Machine : public InputSink {
  public:
    explicit Machine(Edge& edge, DisplayConfig config = {});
    ~Machine() override;  // closes the files still open
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // DOS, interrupt 21h.
    void dosCharOut(uint8_t character);  // 02h
    // 07h and 08h: the byte read; an extended key reads as 00h, then its scan
    // code on the next call.
    uint8_t dosDirectInput();  // 07h
    uint8_t dosInput();        // 08h
    // 0Bh: kKeyWaiting or kNoKey. Without a key it waits statusWaitMs for
    // input, or until input comes when the program has only polled since the
    // status call before.
    uint8_t dosInputStatus();
    // 3Ch, 3Eh and 40h: carry clear with the handle (3Ch), 0 (3Eh) or the
    // count written (40h), or carry set with the DOS error code.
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
    uint16_t mouseReset();                          // 00h: mouse::kInstalled, or 0 without a driver
    ButtonPress mouseButtonPress(uint16_t button);  // 05h: mouse::kLeftButton or kRightButton
    MotionCounters mouseMotion();                   // 0Bh: the motion since the last call

    // Display ports: a read of a port that is not there gives kFloatingBus.
    uint8_t portIn(uint16_t port);
    void portOut(uint16_t port, uint8_t value);

    // Direct access to the text buffers at B800h and B000h; a read of any
    // other segment gives 0.
    uint8_t videoRead(uint16_t segment, uint16_t offset) const;
    void videoWrite(uint16_t segment, uint16_t offset, uint8_t value);

    // InputSink: the edge delivers input here.
    void keyBytes(std::span<const uint8_t> bytes) override;
    void mousePress(MouseButton button) override;
    void mouseRelease(MouseButton button) override;
    void mouseMotion(int dx, int dy) override;
    void inputEnded() override;

    // What tests and edges inspect.
    const TextBuffer& textBuffer(uint16_t segment) const;  // B800h or B000h; others throw
    uint16_t displaySegment() const;                       // the buffer the adapter shows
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
        std::array<uint8_t, kColumns * kRows * kCellBytes> cells{};
        uint8_t cursorRow = 0;
        uint8_t cursorColumn = 0;
        bool cursorVisible = false;
        bool blinkEnabled = false;
        uint8_t borderColour = 0;
        bool screenMode = false;
        bool operator==(const PresentedScreen&) const = default;
    };

    // Every service that changes the machine or sends something out, and
    // every input, calls this: the next status call cannot take the program
    // for one that only waits.
    void noteActivity() { onlyPolled_ = false; }

    // DOS (dos.cpp).
    [[noreturn]] void breakTerminate();
    bool breakPending();  // true when a waiting Ctrl-C was found, and taken
    void waitForKey();
    uint8_t takeKey();
    void consoleOut(std::span<const uint8_t> bytes);
    void closeFiles();

    // The BIOS teletype and the window operations (videobios.cpp).
    void consoleChar(uint8_t character);
    void lineFeed();
    void scrollWindow(uint8_t lines, uint8_t attribute, int top, int left, int bottom, int right);
    void writeCells(uint8_t character, const uint8_t* attribute, uint16_t count);

    // The text buffers and the display (display.cpp).
    void present();
    void touchScreen();
    bool monochromeAdapter() const;  // true when the monochrome adapter's buffer is shown
    TextBuffer& displayBuffer();
    const TextBuffer& displayBuffer() const;

    Edge& edge_;            // the host: input, the console, the screen, the printer
    DisplayConfig config_;  // the display and BIOS set-up, fixed at construction
    TextBuffer colour_;     // the buffer at B800h; blank at start
    TextBuffer mono_;       // the buffer at B000h; blank at start
    uint8_t cursorRow_;     // the cursor, set by BIOS 02h and moved by console output
    uint8_t cursorColumn_;
    uint8_t cursorStart_;  // the cursor shape, set by BIOS 01h; bit 5 of the start hides it
    uint8_t cursorEnd_;
    uint8_t border_ = 0;    // the border colour set by BIOS 0Bh/00h
    int borderWrites_ = 0;  // how many times BIOS 0Bh/00h was called
    // The mode control port as last written by portOut; at start 80 x 25
    // text, video on, blinking.
    uint8_t modeControl_ = kText80x25Bit | kVideoEnableBit | kBlinkBit;
    int modeControlWrites_ = 0;     // how many times the mode control port was written
    unsigned statusPortReads_ = 0;  // reads of the status port; every retracePeriod-th is a retrace
    // Set by the first write, clear or cursor placement on the screen: from
    // then on console output is the screen's, no longer the shell's line.
    bool screenMode_ = false;
    bool presentedOnce_ = false;  // present() has handed the edge a screen
    PresentedScreen presented_;   // what present() last handed the edge

    std::deque<uint8_t> keyboard_;  // the bytes the edge delivered that DOS has not read yet
    bool inputEnded_ = false;       // set by the edge: no more input will come
    bool scanCodeNext_ = false;     // the last byte taken was the 00h of an extended key
    // Set by a status call that found no key, cleared by noteActivity. Still
    // set at the next status call, it means that the program did nothing but
    // poll in between (status calls, mouse queries, reading the cursor, the
    // buffers or an absent port): it waits for input, and no device of the
    // machine changes before input comes.
    bool onlyPolled_ = false;

    bool mouseInstalled_ = false;  // the edge reports a mouse; asked again at every reset
    int mouseCalls_ = 0;           // calls of the mouse driver, installed or not
    bool leftDown_ = false;        // each button as the edge last reported it
    bool rightDown_ = false;
    std::array<uint16_t, 2> pressCounts_{};  // presses since function 05h last read each button
    int motionX_ = 0;  // mickeys moved since function 0Bh last read them, kept within a word
    int motionY_ = 0;

    std::map<uint16_t, int> files_;  // DOS handle -> host descriptor, for the files 3Ch made
};

// A write to a segment that holds no text buffer is lost. Inline: every byte
// of a page that the viewer draws comes this way. The screen-in-use test
// comes first: once it is in use, which buffer the adapter shows no longer
// matters here.
inline void Machine::videoWrite(uint16_t segment, uint16_t offset, uint8_t value) {
    noteActivity();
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
