/*
 * Copies what the terminal's terminfo entry offers into plain strings and flags, which stay usable
 * after the entry is freed.
 */
#include "host/terminalinfo.h"

#include <ncursesw/curses.h>
#include <ncursesw/term.h>

namespace host {

namespace {

std::string capability(const char* name) {
    const char* value = tigetstr(name);
    // Null means an absent capability, -1 a name that is no string capability.
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) {
        return {};
    }
    return value;
}

}  // namespace

std::string cursorTo(const TerminalInfo& info, int row, int column) {
    // cup takes the row first, from 0; xterm's entry adds the 1, so 0, 0 gives ESC [ 1 ; 1 H.
    const char* sequence = tiparm(info.cursorAddress.c_str(), row, column);
    return sequence != nullptr ? sequence : "";
}

TerminalInfo readTerminalInfo(int fd) {
    int error = 0;
    TerminalInfo info;
    // Given &error, setupterm returns on failure instead of ending the program.
    if (setupterm(nullptr, fd, &error) != OK) {
        return info;
    }
    info.cursorAddress = capability("cup");
    if (!info.cursorAddress.empty()) {
        info.placesCursor = true;
        info.mouse = !capability("kmous").empty();
        info.alternateScreen = !capability("smcup").empty();
        info.cursorNormal = capability("cnorm");
        info.screenReset = capability("sgr0") + capability("rmcup");
        info.screenEnter = capability("smcup");
        info.lineDrawingEnter = capability("smacs");
        info.lineDrawingExit = capability("rmacs");
    }
    // The screen, when it is set up, reads the entry anew.
    del_curterm(cur_term);
    return info;
}

}  // namespace host
