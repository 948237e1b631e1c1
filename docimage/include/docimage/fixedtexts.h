#pragma once

#include <string_view>

// The viewer's own texts, stored in every image at the offsets of layout.h.
// The viewer reads them from its segment; the composer writes them there.
namespace docimage::texts {

inline constexpr std::string_view kLineEnd = "\r\n";
inline constexpr std::string_view kFormFeeds = "\x0c\x0c";

// Row 24. The bytes 18h and 19h are the CP437 up and down arrows.
inline constexpr std::string_view kStatusText =
    " ESC:Exit   F1:Help   F/R:Find/Repeat   #:Page   Home   End   PgUp  "
    "\x18\x19"
    "  PgDn   ";
inline constexpr std::string_view kPauseStatusText =
    " Press Any Key to Continue"
    "                                         "
    "ESC to Quit ";

inline constexpr std::string_view kFindPrompt = " Find:              ";
inline constexpr std::string_view kPagePrompt = " Page:     ";

inline constexpr std::string_view kExportQuestion =
    "This will \"Clone\" a Text Copy of the file.  Do you wish to continue?";
inline constexpr std::string_view kPrinterQuestion = "Printer ready? <y/n>: ";
inline constexpr std::string_view kWriteErrorMessage = "DOS Write Error.\r\n";
inline constexpr std::string_view kUnknownSwitchMessage = "Unknown Parameter.";

inline constexpr std::string_view kCreditLine =
    "This self-displaying document was built by KORVANE, the text-to-program generator written "
    "by Dravenholt.";
inline constexpr std::string_view kSyntaxLine =
    "  Syntax:  RuzUzev [/s/c/p/h]   where /s=use std output,/c=wait for retrace,/p=pause "
    "mode,/h:hard copy.";

// The 16 rows of the help box, 39 CP437 characters each (CR LF is added when stored).
inline constexpr std::string_view kHelpBoxRows[16] = {
    "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4 ESC: Return "
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF",
    "\xB3    Help for Zazoz'a Zedoz Azozeze   \xB3",
    "\xC3\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xB4",
    "\xB3 F1    :  Help       (This Screen )  \xB3",
    "\xB3 F2    :  Other Chapters             \xB3",
    "\xB3 F3-F6 :  Not Used                   \xB3",
    "\xB3 F, F7 :  Find String                \xB3",
    "\xB3 R, F8 :  Repeat Find                \xB3",
    "\xB3 PgUp  :  Up a Screen                \xB3",
    "\xB3 PgDn  :  Down a Screen              \xB3",
    "\xB3 UpKey :  Up a Line                  \xB3",
    "\xB3 DnKey :  Down a Line                \xB3",
    "\xB3 Alt-F :  Send Scriptures to Disk    \xB3",
    "\xB3 Alt-H :  Send Scriptures to Printer \xB3",
    "\xB3 (0-9) :  Jump to Page #             \xB3",
    "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9",
};

}  // namespace docimage::texts
