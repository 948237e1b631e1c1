#include "host/terminalinput.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "host/terminalglyphs.h"
#include "pc/facts.h"

namespace host {

namespace {

// A control sequence longer than this is junk. A pause ends any sequence, so
// the limit only bounds what a flood of parameter bytes could pile up.
constexpr std::size_t kLongestSequence = 4096;

// The legacy mouse encoding adds 32 to the button code and 33 to the 0-based
// column and row.
constexpr int kLegacyOffset = 32;
constexpr int kMouseWheel = 64;
constexpr int kMouseMotion = 32;
constexpr int kMouseExtraButtons = 128;
constexpr int kMouseButtonMask = 3;
constexpr int kMouseLeft = 0;
constexpr int kMouseRight = 2;
constexpr int kMouseNoButton = 3;

// What one decoding step took from the front of the bytes: nothing when the
// bytes end inside a sequence; otherwise the bytes used and the event, if
// they made one.
struct Step {
    std::size_t consumed = 0;
    std::optional<TerminalEvent> event;
};

constexpr Step kNeedMore{};

Step dropped(std::size_t consumed) {
    return {consumed, std::nullopt};
}
Step key(std::size_t consumed, PcKey k) {
    return {consumed, TerminalEvent::ofKey(k)};
}

// The scan codes of one key alone and with Shift, Ctrl and Alt; 0 where the
// PC keyboard gives nothing.
struct ScanCodes {
    uint8_t plain;
    uint8_t shifted;
    uint8_t control;
    uint8_t alt;
};

constexpr ScanCodes kUp{pc::scan::kUp, pc::scan::kUp, 0x8D, 0x98};
constexpr ScanCodes kDown{pc::scan::kDown, pc::scan::kDown, 0x91, 0xA0};
constexpr ScanCodes kLeft{pc::scan::kLeft, pc::scan::kLeft, 0x73, 0x9B};
constexpr ScanCodes kRight{pc::scan::kRight, pc::scan::kRight, 0x74, 0x9D};
constexpr ScanCodes kHome{pc::scan::kHome, pc::scan::kHome, 0x77, 0x97};
constexpr ScanCodes kEnd{pc::scan::kEnd, pc::scan::kEnd, 0x75, 0x9F};
constexpr ScanCodes kPageUp{pc::scan::kPgUp, pc::scan::kPgUp, 0x84, 0x99};
constexpr ScanCodes kPageDown{pc::scan::kPgDn, pc::scan::kPgDn, 0x76, 0xA1};
constexpr ScanCodes kInsert{pc::scan::kInsert, pc::scan::kInsert, 0x92, 0xA2};
constexpr ScanCodes kDelete{pc::scan::kDelete, pc::scan::kDelete, 0x93, 0xA3};
constexpr ScanCodes kCentre{pc::scan::kCentre, pc::scan::kCentre, 0x8F, 0};
constexpr ScanCodes kBackTab{pc::scan::kBackTab, pc::scan::kBackTab, 0x94, 0xA5};

// F1-F10 lie in four runs of ten; F11 and F12 came later and lie elsewhere.
constexpr ScanCodes functionKey(int n) {
    if (n == 11) {
        return {0x85, 0x87, 0x89, 0x8B};
    }
    if (n == 12) {
        return {0x86, 0x88, 0x8A, 0x8C};
    }
    const auto offset = static_cast<uint8_t>(n - 1);
    return {static_cast<uint8_t>(pc::scan::kF1 + offset),
            static_cast<uint8_t>(pc::scan::kShiftF1 + offset),
            static_cast<uint8_t>(pc::scan::kControlF1 + offset),
            static_cast<uint8_t>(pc::scan::kAltF1 + offset)};
}

// xterm's modifier parameter: 1 plus the sum of 1 Shift, 2 Alt, 4 Ctrl, 8 Meta.
struct Modifiers {
    bool shift = false;
    bool alt = false;
    bool control = false;
};

Modifiers modifiersOf(int parameter) {
    const int bits = std::max(parameter - 1, 0);
    return {(bits & 1) != 0, (bits & (2 | 8)) != 0, (bits & 4) != 0};
}

// The PC keyboard lets Alt win over Ctrl, and Ctrl over Shift.
Step namedKey(std::size_t consumed, const ScanCodes& codes, Modifiers modifiers) {
    const uint8_t code = modifiers.alt       ? codes.alt
                         : modifiers.control ? codes.control
                         : modifiers.shift   ? codes.shifted
                                             : codes.plain;
    return code != 0 ? key(consumed, PcKey::extended(code)) : dropped(consumed);
}

// CSI n ~ : the editing keys and F-keys by number (VT220 and xterm); 1, 4 and
// 7, 8 are Home and End in the two usages. The Linux console sends F13-F20 for
// Shift-F3 to Shift-F10.
struct NumberedKey {
    int number;
    ScanCodes codes;
    bool shifted;
};

constexpr NumberedKey kNumberedKeys[] = {
    {1, kHome, false},
    {2, kInsert, false},
    {3, kDelete, false},
    {4, kEnd, false},
    {5, kPageUp, false},
    {6, kPageDown, false},
    {7, kHome, false},
    {8, kEnd, false},
    {11, functionKey(1), false},
    {12, functionKey(2), false},
    {13, functionKey(3), false},
    {14, functionKey(4), false},
    {15, functionKey(5), false},
    {17, functionKey(6), false},
    {18, functionKey(7), false},
    {19, functionKey(8), false},
    {20, functionKey(9), false},
    {21, functionKey(10), false},
    {23, functionKey(11), false},
    {24, functionKey(12), false},
    {25, functionKey(3), true},
    {26, functionKey(4), true},
    {28, functionKey(5), true},
    {29, functionKey(6), true},
    {31, functionKey(7), true},
    {32, functionKey(8), true},
    {33, functionKey(9), true},
    {34, functionKey(10), true},
};

// CSI or SS3 with a letter: the cursor keys, Home, End, keypad 5, F1-F4 and
// Shift-Tab.
struct LetterKey {
    char final;
    ScanCodes codes;
};

constexpr LetterKey kLetterKeys[] = {
    {'A', kUp},
    {'B', kDown},
    {'C', kRight},
    {'D', kLeft},
    {'H', kHome},
    {'F', kEnd},
    {'E', kCentre},
    {'P', functionKey(1)},
    {'Q', functionKey(2)},
    {'R', functionKey(3)},
    {'S', functionKey(4)},
    {'Z', kBackTab},
};

// SS3 with a letter from the keypad in application mode: the character its
// key types.
struct KeypadKey {
    char final;
    uint8_t character;
};

constexpr KeypadKey kKeypadKeys[] = {
    {'M', pc::kCarriageReturn},
    {'X', '='},
    {'j', '*'},
    {'k', '+'},
    {'l', ','},
    {'m', '-'},
    {'n', '.'},
    {'o', '/'},
    {'p', '0'},
    {'q', '1'},
    {'r', '2'},
    {'s', '3'},
    {'t', '4'},
    {'u', '5'},
    {'v', '6'},
    {'w', '7'},
    {'x', '8'},
    {'y', '9'},
};

// Alt with a letter gives the scan code of the letter's key, row by row of
// the keyboard; Alt with a digit, '-' or '=' gives 78h-83h.
std::optional<uint8_t> altScanCode(uint8_t character) {
    struct KeyRow {
        std::string_view keys;
        uint8_t firstScanCode;
    };
    constexpr KeyRow kKeyRows[] = {
        {"qwertyuiop", 0x10},
        {"asdfghjkl", 0x1E},
        {"zxcvbnm", 0x2C},
        {"1234567890-=", pc::scan::kAlt1},
    };
    const char c = static_cast<char>(character >= 'A' && character <= 'Z' ? character + ('a' - 'A')
                                                                          : character);
    for (const KeyRow& row : kKeyRows) {
        const std::size_t at = row.keys.find(c);
        if (at != std::string_view::npos) {
            return static_cast<uint8_t>(row.firstScanCode + at);
        }
    }
    return std::nullopt;
}

// One character: ASCII as it is (DEL is Backspace, NUL the Ctrl-2 key), UTF-8
// as its CP437 character.
Step decodeCharacter(std::span<const uint8_t> b, bool complete) {
    const uint8_t lead = b[0];
    if (lead < pc::kFirstHigh) {
        if (lead == pc::kDelete) {
            return key(1, PcKey::character(pc::kBackspace));
        }
        if (lead == 0) {
            return key(1, PcKey::extended(pc::scan::kControl2));
        }
        return key(1, PcKey::character(lead));
    }
    std::size_t length = 0;
    char32_t codePoint = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        return dropped(1);
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= b.size()) {
            return complete ? dropped(b.size()) : kNeedMore;
        }
        if ((b[i] & 0xC0) != 0x80) {
            return dropped(i);
        }
        codePoint = (codePoint << 6) | (b[i] & 0x3F);
    }
    const std::optional<uint8_t> character = cp437Of(codePoint);
    if (!character || codePoint < pc::kFirstHigh) {
        return dropped(length);  // no CP437 character, or an overlong ASCII
    }
    return key(length, PcKey::character(*character));
}

// ESC and then a character: that character's key with Alt held.
Step decodeAlt(std::span<const uint8_t> b, bool complete) {
    const Step inner = decodeCharacter(b.subspan(1), complete);
    if (inner.consumed == 0) {
        return kNeedMore;
    }
    const std::size_t consumed = 1 + inner.consumed;
    if (!inner.event || inner.event->key.length != 1) {
        return dropped(consumed);
    }
    const std::optional<uint8_t> code = altScanCode(inner.event->key.bytes[0]);
    return code ? key(consumed, PcKey::extended(*code)) : dropped(consumed);
}

// A mouse report from its button code, in either encoding.
Step mouseEvent(std::size_t consumed, int code, int column, int row, bool pressed) {
    MouseReport report;
    report.row = std::max(row, 0);
    report.column = std::max(column, 0);
    const int button = code & kMouseButtonMask;
    if ((code & kMouseExtraButtons) != 0 || (code & kMouseMotion) != 0) {
        report.action = MouseReport::Action::Motion;
    } else if ((code & kMouseWheel) != 0) {
        report.action = !pressed      ? MouseReport::Action::Motion
                        : button == 0 ? MouseReport::Action::WheelUp
                        : button == 1 ? MouseReport::Action::WheelDown
                                      : MouseReport::Action::Motion;
    } else if (button == kMouseLeft || button == kMouseRight) {
        report.action = pressed ? MouseReport::Action::Press : MouseReport::Action::Release;
        report.button = button == kMouseLeft ? pc::MouseButton::Left : pc::MouseButton::Right;
    } else if (button == kMouseNoButton) {
        report.action = MouseReport::Action::ReleaseAll;
    } else {
        report.action = MouseReport::Action::Motion;  // the middle button
    }
    return {consumed, TerminalEvent::ofMouse(report)};
}

// The numbers of a parameter string "n;n;n"; an empty one counts as 0.
std::vector<int> parameters(std::span<const uint8_t> text) {
    std::vector<int> numbers(1, 0);
    for (const uint8_t c : text) {
        if (c == ';') {
            numbers.push_back(0);
        } else if (c >= '0' && c <= '9') {
            numbers.back() = std::min(numbers.back() * 10 + (c - '0'), 9999);
        }
    }
    return numbers;
}

bool isParameterByte(uint8_t c) {
    return c >= 0x30 && c <= 0x3F;
}
bool isIntermediateByte(uint8_t c) {
    return c >= 0x20 && c <= 0x2F;
}
bool isFinalByte(uint8_t c) {
    return c >= 0x40 && c <= 0x7E;
}

// The bytes end inside a sequence: wait for more, or, when nothing more will
// come, take ESC and one character as an Alt key and drop anything longer.
Step unfinished(std::span<const uint8_t> b, bool complete) {
    if (!complete) {
        return kNeedMore;
    }
    return b.size() == 2 ? decodeAlt(b, true) : dropped(b.size());
}

// ESC [ M and three bytes: a legacy mouse report.
Step decodeLegacyMouse(std::span<const uint8_t> b, bool complete) {
    constexpr std::size_t kLength = 6;
    if (b.size() < kLength) {
        return unfinished(b, complete);
    }
    const int code = b[3] - kLegacyOffset;
    const int column = b[4] - kLegacyOffset - 1;
    const int row = b[5] - kLegacyOffset - 1;
    if (code < 0) {
        return dropped(kLength);
    }
    return mouseEvent(kLength, code, column, row, true);
}

Step decodeCsi(std::span<const uint8_t> b, bool complete) {
    if (b.size() < 3) {
        return unfinished(b, complete);
    }
    if (b[2] == 'M') {
        return decodeLegacyMouse(b, complete);
    }
    if (b[2] == '[') {  // the Linux console's F1-F5: ESC [ [ A to E
        if (b.size() < 4) {
            return unfinished(b, complete);
        }
        return b[3] >= 'A' && b[3] <= 'E' ? namedKey(4, functionKey(b[3] - 'A' + 1), {})
                                          : dropped(4);
    }
    std::size_t end = 2;
    while (end < b.size() && isParameterByte(b[end])) {
        ++end;
    }
    while (end < b.size() && isIntermediateByte(b[end])) {
        ++end;
    }
    if (end >= b.size()) {
        return end >= kLongestSequence ? dropped(end) : unfinished(b, complete);
    }
    if (!isFinalByte(b[end])) {
        return dropped(end);  // not a control sequence; the byte begins anew
    }
    const std::size_t consumed = end + 1;
    const uint8_t final = b[end];
    const std::span<const uint8_t> text = b.subspan(2, end - 2);
    if (!text.empty() && text[0] == '<' && (final == 'M' || final == 'm')) {
        const std::vector<int> p = parameters(text.subspan(1));
        if (p.size() != 3) {
            return dropped(consumed);
        }
        return mouseEvent(consumed, p[0], p[1] - 1, p[2] - 1, final == 'M');
    }
    if (!text.empty() && !(text[0] >= '0' && text[0] <= ';')) {
        return dropped(consumed);  // a private sequence: no key
    }
    const std::vector<int> p = parameters(text);
    const Modifiers modifiers = modifiersOf(p.size() > 1 ? p[1] : 1);
    if (final == '~') {
        for (const NumberedKey& k : kNumberedKeys) {
            if (k.number == p[0]) {
                Modifiers m = modifiers;
                m.shift = m.shift || k.shifted;
                return namedKey(consumed, k.codes, m);
            }
        }
        return dropped(consumed);
    }
    for (const LetterKey& k : kLetterKeys) {
        if (k.final == final) {
            return namedKey(consumed, k.codes, modifiers);
        }
    }
    return dropped(consumed);
}

// ESC O, an optional modifier digit, and a letter.
Step decodeSs3(std::span<const uint8_t> b, bool complete) {
    std::size_t end = 2;
    int modifier = 1;
    while (end < b.size() && b[end] >= '0' && b[end] <= '9') {
        modifier = b[end] - '0';
        ++end;
    }
    if (end >= b.size()) {
        return unfinished(b, complete);
    }
    const std::size_t consumed = end + 1;
    const char final = static_cast<char>(b[end]);
    for (const LetterKey& k : kLetterKeys) {
        if (k.final == final) {
            return namedKey(consumed, k.codes, modifiersOf(modifier));
        }
    }
    for (const KeypadKey& k : kKeypadKeys) {
        if (k.final == final) {
            return key(consumed, PcKey::character(k.character));
        }
    }
    return isFinalByte(b[end]) ? dropped(consumed) : dropped(end);
}

Step decodeOne(std::span<const uint8_t> b, bool complete) {
    if (b[0] != pc::kEsc) {
        return decodeCharacter(b, complete);
    }
    if (b.size() == 1) {
        return complete ? key(1, PcKey::character(pc::kEsc)) : kNeedMore;
    }
    switch (b[1]) {
        case '[':
            return decodeCsi(b, complete);
        case 'O':
            return decodeSs3(b, complete);
        case pc::kEsc:
            return key(1, PcKey::character(pc::kEsc));  // ESC twice: two ESC keys
        default:
            return decodeAlt(b, complete);
    }
}

}  // namespace

std::vector<TerminalEvent> TerminalInput::feed(std::span<const uint8_t> bytes) {
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    std::vector<TerminalEvent> events;
    decode(false, events);
    return events;
}

std::vector<TerminalEvent> TerminalInput::flush() {
    std::vector<TerminalEvent> events;
    decode(true, events);
    return events;
}

void TerminalInput::decode(bool complete, std::vector<TerminalEvent>& events) {
    std::size_t at = 0;
    while (at < pending_.size()) {
        const Step step = decodeOne(std::span<const uint8_t>(pending_).subspan(at), complete);
        if (step.consumed == 0) {
            break;
        }
        at += step.consumed;
        if (step.event) {
            events.push_back(*step.event);
        }
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(at));
}

bool DeviceAnswerWatch::take(uint8_t byte) {
    const bool parameter = (byte >= '0' && byte <= '9') || byte == ';';
    switch (place_) {
        case Place::AfterEsc:
            place_ = byte == '[' ? Place::AfterBracket : Place::Outside;
            break;
        case Place::AfterBracket:
            place_ = byte == '?' ? Place::InParameters : Place::Outside;
            break;
        case Place::InParameters:
            if (byte == 'c') {
                place_ = Place::Outside;
                return true;
            }
            place_ = parameter ? Place::InParameters : Place::Outside;
            break;
        case Place::Outside:
            break;
    }
    // An ESC starts an answer wherever it comes, even inside another
    // sequence.
    if (byte == pc::kEsc) {
        place_ = Place::AfterEsc;
    }
    return false;
}

}  // namespace host
