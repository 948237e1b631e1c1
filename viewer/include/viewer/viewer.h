#pragma once

#include <cstdint>

#include "docimage/documentheader.h"
#include "docimage/segment.h"
#include "pc/machine.h"
#include "viewer/state.h"

namespace viewer {

// The document viewer: its state and its operations over the emulated PC and
// the program segment it runs in. The operations live in one file per concern.
class Viewer {
  public:
    Viewer(pc::Machine& machine, docimage::Segment& segment);

    // startup.cpp: the entry point; never returns (ends by ProgramEnded).
    [[noreturn]] void runViewer();
    void startViewer();  // the mouse, the saved cursor shape, then initViewer
    void initViewer();
    bool mainLoopPass();  // draw when pending, paint the highlight, one key step; true: quit
    void selectVideoBuffer();
    struct EgaInfo {
        bool answered;    // an EGA or VGA BIOS replaced the preset word
        bool monochrome;  // its answer: the mode is monochrome
    };
    EgaInfo hasEgaInfo();
    void resetScreen();
    void clearScreen();
    void hideCursor();
    void restoreCursor();
    [[noreturn]] void quitPath();
    [[noreturn]] void exitViewer();
    [[noreturn]] void exitProgram();

    // draw.cpp: page drawing and status line.
    void drawPageDirect();
    void drawPageDos();
    struct DrawnLine {
        uint8_t attribute;  // in force after the line
        uint16_t next;      // the following record's length byte
    };
    DrawnLine drawLineDirect(uint16_t record, uint16_t rowStart, uint8_t attribute);
    void clearTextArea();
    void putCell(uint16_t at, uint8_t character, uint8_t attribute);  // at: the cell's offset
    void fillCells(int cells, uint8_t character, uint8_t attribute);
    void waitRetrace();
    void drawStatusText(uint16_t text);  // 79 bytes of the segment at text
    void drawStatusLine();
    void drawInitialStatus();
    void setCursor(uint8_t row, uint8_t column);
    void writeStdout(uint16_t buffer, uint16_t count);  // bytes of the segment
    // count bytes of the segment to the handle; gives what DOS reports.
    pc::DosResult writeSegment(uint16_t handle, uint16_t offset, uint16_t count);

    // keys.cpp: key reading and mouse.
    void detectMouse();
    KeyCode readKey();  // a key, or a mouse event as the code of a key

    // navigation.cpp: key step and navigation.
    bool keyStep();  // true: quitRequested
    void clearMatch();
    // Each gives a page top: the wanted line where it is allowed, else the
    // top the rules keep (see navigation.cpp).
    uint16_t clampTop(int16_t wanted);
    uint16_t pageToTop(uint16_t page);  // page counted from 1; page 0 keeps pageTop
    uint16_t pageDown();
    uint16_t pageUp();
    uint16_t lineUp();
    uint16_t lineDown();

    // prompt.cpp: page prompt and line editor.
    // Gives the page top the key step goes on with: the top of the page
    // entered, or one page back from lineCounter.
    uint16_t handleCharKey(uint8_t character);
    void showPagePrompt();
    uint16_t parsePageNumber();         // the top of the page entered, not its number
    bool editField(InputField& field);  // true: entryCancelled

    // commands.cpp: command keys and search set-up.
    struct CommandResult {
        bool searchRequested;  // the key step runs findNext now
        KeyCode key;           // otherwise the code the key step goes on with
    };
    CommandResult handleCommandKey(KeyCode key);
    bool findPrompt();  // true: a search is requested
    void lowerPattern();
    void setupFreshSearch();
    void setupChapterSearch(uint8_t patternByte);

    // search.cpp: search and highlight.
    struct SearchResult {
        bool matchFound;     // true: the match is set and highlighted; false: the bell rang
        uint16_t targetTop;  // the page top the key step goes on with
    };
    SearchResult findNext();
    void paintHighlight();
    void computeMatchScreenColumn();
    uint16_t matchRowOffset() const;  // the offset of the match row in the text buffer
    uint8_t highlightAttr() const;

    // export.cpp: export and printing, and what every write that must go out
    // whole (the hard copy's too) and every yes/no question use.
    // Writes every line, TABs expanded, each followed by CR LF; requires
    // lineCounter = 0 and leaves it at lineCount. Gives the byte count of the
    // last line end's write, always its full 2: a write that fails or falls
    // short ends the program. printText hands that count on to the key step.
    uint16_t writeAllLines(uint16_t handle);
    // Both give the key code the key step goes on with: the answer itself
    // after a no (for the print question with bit 5 of its low byte set),
    // a code that only brings the page back after a yes.
    KeyCode exportText();
    KeyCode printText();
    static bool answersYes(KeyCode answer);  // low byte 'y' or 'Y'
    // Writes count bytes of the segment and gives the count written; a write
    // that fails or falls short takes the write error instead.
    uint16_t writeWhole(uint16_t handle, uint16_t offset, uint16_t count);
    [[noreturn]] void reportWriteError();

    // help.cpp: the help box.
    KeyCode showHelp();  // kRedrawOnlyKey, once ESC closed the box
    uint8_t helpAttr() const;

    // switches.cpp: command-line switch and hard copy.
    void readSwitch();
    [[noreturn]] void usagePath();
    [[noreturn]] void hardCopy();

    // State, in the shared types (state.h says who sets each field).
    ViewState view;      // which lines the page shows, and whether the next pass draws
    ScreenState screen;  // the buffer, attributes and cursor shape start-up found and chose
    RunMode mode;        // how pages go out, as the command-line switch set it
    SearchState search;  // the pattern and where the search stands
    // The digits typed at the page prompt: editField fills it, parsePageNumber
    // reads it; it holds the last entry until the next prompt's replaces it.
    InputField pageField = kPageFieldStart;
    // The DOS handle exportText's create gave the export file; written to and
    // closed in the same export, and left holding the closed handle after.
    uint16_t exportHandle = 0;

    pc::Machine& machine() { return machine_; }
    docimage::Segment& segment() { return segment_; }
    const docimage::DocumentHeader& header() const { return header_; }

  private:
    pc::Machine& machine_;             // the emulated PC: every service the viewer calls
    docimage::Segment& segment_;       // the program's segment: image, records, variables
    docimage::DocumentHeader header_;  // the header's fields, read from segment_
};

}  // namespace viewer
