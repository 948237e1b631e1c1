/*
 * Runs the bible command for one chapter and turns its printed lines into numbered verses.
 * readChapter spawns the command with its output on a pipe, reads the pipe to its end, reaps the
 * child and passes the collected text to parseChapter. There splitLine takes each line apart, and
 * the pieces are checked against the chapter asked for and the number of verses so far. A failure
 * at either stage comes back through refuse, so a caller gets verses or a reason, not both.
 */
#include "documents/kjvtext.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

extern char** environ;

namespace documents {

namespace {

constexpr char kFirstPrintable = 0x20;
constexpr char kLastPrintable = 0x7E;

std::string reference(const ChapterRef& chapter) {
    return std::string(chapter.book) + " " + std::to_string(chapter.chapter);
}

// The number that `digits` holds in full, or -1.
int wholeNumber(std::string_view digits) {
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Digits followed by anything else, as in "12a", stop the conversion early and give -1, as do
    // an empty view and a number too large for int.
    return error == std::errc() && end == digits.data() + digits.size() && !digits.empty() ? value
                                                                                           : -1;
}

std::string hexByte(unsigned char byte) {
    char text[8];
    std::snprintf(text, sizeof text, "%02Xh", byte);
    return text;
}

// One printed line: "<book><chapter>:<verse> <text>".
struct PrintedVerse {
    int chapter = -1;
    int verse = -1;
    std::string_view text;
};

PrintedVerse splitLine(std::string_view line) {
    const std::size_t blank = line.find(' ');
    // Searching backwards from the first blank keeps colons in the verse text out of play. In
    // "Psa23:1 The" the blank is at 7, the colon at 5 and the digits start at 3, giving chapter 23
    // and verse 1. The book's name is not compared.
    const std::size_t colon = line.rfind(':', blank);
    if (blank == std::string_view::npos || colon == std::string_view::npos) {
        return {};
    }
    std::size_t digits = colon;
    while (digits > 0 && line[digits - 1] >= '0' && line[digits - 1] <= '9') {
        --digits;
    }
    return {wholeNumber(line.substr(digits, colon - digits)),
            wholeNumber(line.substr(colon + 1, blank - colon - 1)), line.substr(blank + 1)};
}

// Verses gathered before the failure are dropped.
ChapterText refuse(const ChapterRef& chapter, const std::string& why) {
    return {{}, reference(chapter) + ": " + why};
}

}  // namespace

ChapterText parseChapter(std::string_view output, const ChapterRef& chapter) {
    ChapterText text;
    while (!output.empty()) {
        const std::size_t end = output.find('\n');
        const std::string_view line = output.substr(0, end);
        // A last line without a newline is still parsed; it leaves the rest empty and ends the
        // loop.
        output = end == std::string_view::npos ? std::string_view() : output.substr(end + 1);
        if (line.empty()) {
            continue;
        }
        const PrintedVerse printed = splitLine(line);
        // Verses must count up from 1 without a break, so a gap and a repeat are both refused:
        // after verses 1 and 2, a 4 or a second 2 fails against 3.
        const int expected = static_cast<int>(text.verses.size()) + 1;
        if (printed.chapter < 0 || printed.verse < 0) {
            return refuse(chapter,
                          "bible printed a line that is no verse: \"" + std::string(line) + "\"");
        }
        if (printed.chapter != chapter.chapter) {
            return refuse(chapter, "bible printed chapter " + std::to_string(printed.chapter));
        }
        if (printed.verse != expected) {
            return refuse(chapter, "bible printed verse " + std::to_string(printed.verse) +
                                       " where verse " + std::to_string(expected) + " belongs");
        }
        for (std::size_t i = 0; i < printed.text.size(); ++i) {
            const char c = printed.text[i];
            // Where char is signed, bytes from 80h up are negative and fail the first test; where
            // it is unsigned they fail the second.
            if (c < kFirstPrintable || c > kLastPrintable) {
                return refuse(chapter, "verse " + std::to_string(expected) + " holds the byte " +
                                           hexByte(static_cast<unsigned char>(c)) + " at column " +
                                           std::to_string(i + 1) +
                                           "; a reading carries only 20h to 7Eh");
            }
        }
        if (printed.text.find_first_not_of(' ') == std::string_view::npos) {
            return refuse(chapter, "verse " + std::to_string(expected) + " has no text");
        }
        // The text is copied because `printed` only views the caller's output.
        text.verses.push_back({expected, std::string(printed.text)});
    }
    if (text.verses.empty()) {
        return refuse(chapter, "bible printed no verses");
    }
    return text;
}

ChapterText readChapter(const std::string& biblePath, const ChapterRef& chapter) {
    // The range reaches past the longest chapter, so the verse count need not be known.
    const std::string verses = reference(chapter) + ":1-999";
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return refuse(chapter, std::string("cannot make a pipe: ") + std::strerror(errno));
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The actions run in the child in the order added: the pipe must become standard output before
    // its original descriptors are closed.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    std::string name = "bible";
    std::string unformatted = "-f";
    // The reference contains a blank but stays one argument, since no shell splits it.
    char* argv[] = {name.data(), unformatted.data(), const_cast<char*>(verses.c_str()), nullptr};
    pid_t child = 0;
    // posix_spawn returns its error number, which is why the message below uses `spawned` and not
    // errno.
    const int spawned = posix_spawn(&child, biblePath.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write end, or the read loop would never see the end of the
    // output.
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return refuse(chapter, "cannot run " + biblePath + " (" + std::strerror(spawned) +
                                   "); install the Debian package bible-kjv");
    }

    std::string output;
    int readError = 0;
    char buffer[4096];
    // The pipe is drained before waiting for the child; a child blocked on a full pipe would never
    // exit. Interrupted reads are tried again.
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
        if (got > 0) {
            output.append(buffer, static_cast<std::size_t>(got));
        } else if (errno != EINTR) {
            readError = errno;
            break;
        }
    }
    // Closed before the wait, so that after a read error a child still writing gets an error and
    // does not block for good.
    close(pipeEnds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Tested before the exit status, because closing the pipe early can itself make the child
    // fail.
    if (readError != 0) {
        return refuse(chapter,
                      std::string("cannot read what bible printed: ") + std::strerror(readError));
    }
    // The message carries the raw wait status: on Linux an exit code of 1 shows as 256.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return refuse(chapter, biblePath + " -f \"" + verses + "\" failed (status " +
                                   std::to_string(status) +
                                   "); is the Debian package bible-kjv installed whole?");
    }
    return parseChapter(output, chapter);
}

}  // namespace documents
