"""A small model of an xterm-like screen: what a full-screen program has
painted, worked out from the bytes it sent. It keeps characters only (no
colours) and knows the sequences that ncurses and less send for
TERM=xterm-256color; any other sequence is skipped. Enough to tell when a
screen shows the text it should, which the raw bytes cannot tell: a screen
update sends only the cells that changed, so a line's text need not appear
in one piece."""

import codecs

BLANK = " "
TAB_WIDTH = 8


class Screen:
    def __init__(self, rows, columns):
        self.rows, self.columns = rows, columns
        self._decoder = codecs.getincrementaldecoder("utf-8")(errors="replace")
        self._pending = ""  # an escape sequence cut short at the end of a chunk
        self._last = BLANK  # the last character drawn, for REP
        self.reset()

    def reset(self):
        self.cells = [[BLANK] * self.columns for _ in range(self.rows)]
        self.row = self.column = 0
        self.wrap_pending = False  # the cursor stands past the last column
        self.top, self.bottom = 0, self.rows - 1  # the scrolling region
        self.saved = (0, 0)

    def text(self):
        return ["".join(line) for line in self.cells]

    def shows(self, wanted_rows):
        """Whether each (row, text) pair has text somewhere in that row, and
        each (None, text) pair has it in some row."""
        lines = self.text()
        for row, wanted in wanted_rows:
            if row is None:
                if not any(wanted in line for line in lines):
                    return False
            elif wanted not in lines[row]:
                return False
        return True

    def feed(self, data):
        text = self._pending + self._decoder.decode(data)
        self._pending = ""
        i = 0
        while i < len(text):
            ch = text[i]
            if ch == "\x1b":
                end = self._sequence_end(text, i)
                if end is None:
                    self._pending = text[i:]
                    return
                self._escape(text[i + 1:end])
                i = end
                continue
            self._control(ch) if ord(ch) < 0x20 or ch == "\x7f" else self._draw(ch)
            i += 1

    # ---- Parsing ----

    @staticmethod
    def _sequence_end(text, start):
        """The index just past the escape sequence at start, or None when the
        text ends inside it."""
        if start + 1 >= len(text):
            return None
        kind = text[start + 1]
        if kind == "[":
            for j in range(start + 2, len(text)):
                if "\x40" <= text[j] <= "\x7e":
                    return j + 1
            return None
        if kind == "]":  # an operating-system command, ended by BEL or ST
            for j in range(start + 2, len(text)):
                if text[j] == "\x07":
                    return j + 1
                if text[j] == "\x1b" and j + 1 < len(text) and text[j + 1] == "\\":
                    return j + 2
            return None
        if kind in "()*+#%":  # a character-set choice: one more character
            return start + 3 if start + 2 < len(text) else None
        return start + 2

    def _escape(self, body):
        if body.startswith("["):
            self._csi(body[1:-1], body[-1])
        elif body == "M":
            self._reverse_index()
        elif body == "D":
            self._index()
        elif body == "E":
            self.column = 0
            self._index()
        elif body == "7":
            self.saved = (self.row, self.column)
        elif body == "8":
            self.row, self.column = self.saved
        elif body == "c":
            self.reset()

    def _csi(self, parameters, final):
        private = parameters.startswith(("?", ">", "="))
        numbers = [int(p) if p.isdigit() else 0 for p in parameters.lstrip("?>=").split(";")]
        first = numbers[0]
        count = max(first, 1)
        if private:
            if final == "h" and any(n in (47, 1047, 1049) for n in numbers):
                self.reset()
            return
        self.wrap_pending = False
        if final in "Hf":
            row = numbers[0] if numbers else 0
            column = numbers[1] if len(numbers) > 1 else 0
            self._move(max(row, 1) - 1, max(column, 1) - 1)
        elif final == "A":
            self._move(max(self.row - count, self.top if self.row >= self.top else 0), self.column)
        elif final == "B":
            limit = self.bottom if self.row <= self.bottom else self.rows - 1
            self._move(min(self.row + count, limit), self.column)
        elif final == "C":
            self._move(self.row, self.column + count)
        elif final == "D":
            self._move(self.row, self.column - count)
        elif final == "E":
            self._move(self.row + count, 0)
        elif final == "F":
            self._move(self.row - count, 0)
        elif final == "G" or final == "`":
            self._move(self.row, count - 1)
        elif final == "d":
            self._move(count - 1, self.column)
        elif final == "e":
            self._move(self.row + count, self.column)
        elif final == "a":
            self._move(self.row, self.column + count)
        elif final == "J":
            self._erase_display(first)
        elif final == "K":
            self._erase_line(first)
        elif final == "X":
            line = self.cells[self.row]
            for c in range(self.column, min(self.column + count, self.columns)):
                line[c] = BLANK
        elif final == "@":
            line = self.cells[self.row]
            line[self.column:self.column] = [BLANK] * count
            del line[self.columns:]
        elif final == "P":
            line = self.cells[self.row]
            del line[self.column:self.column + count]
            line.extend([BLANK] * (self.columns - len(line)))
        elif final == "L":
            self._insert_lines(count)
        elif final == "M":
            self._delete_lines(count)
        elif final == "S":
            for _ in range(count):
                self._scroll_up()
        elif final == "T":
            for _ in range(count):
                self._scroll_down()
        elif final == "b":
            for _ in range(count):
                self._draw(self._last)
        elif final == "r":
            top = numbers[0] if numbers and numbers[0] else 1
            bottom = numbers[1] if len(numbers) > 1 and numbers[1] else self.rows
            if top < bottom <= self.rows:
                self.top, self.bottom = top - 1, bottom - 1
                self._move(0, 0)

    # ---- Effects ----

    def _move(self, row, column):
        self.row = min(max(row, 0), self.rows - 1)
        self.column = min(max(column, 0), self.columns - 1)
        self.wrap_pending = False

    def _control(self, ch):
        if ch == "\r":
            self.column = 0
            self.wrap_pending = False
        elif ch in "\n\x0b\x0c":
            self.wrap_pending = False
            self._index()
        elif ch == "\b":
            if self.wrap_pending:
                self.wrap_pending = False
            elif self.column > 0:
                self.column -= 1
        elif ch == "\t":
            self.column = min((self.column // TAB_WIDTH + 1) * TAB_WIDTH, self.columns - 1)

    def _draw(self, ch):
        if self.wrap_pending:
            self.column = 0
            self.wrap_pending = False
            self._index()
        self.cells[self.row][self.column] = ch
        self._last = ch
        if self.column == self.columns - 1:
            self.wrap_pending = True
        else:
            self.column += 1

    def _index(self):
        if self.row == self.bottom:
            self._scroll_up()
        elif self.row < self.rows - 1:
            self.row += 1

    def _reverse_index(self):
        if self.row == self.top:
            self._scroll_down()
        elif self.row > 0:
            self.row -= 1

    def _scroll_up(self):
        del self.cells[self.top]
        self.cells.insert(self.bottom, [BLANK] * self.columns)

    def _scroll_down(self):
        del self.cells[self.bottom]
        self.cells.insert(self.top, [BLANK] * self.columns)

    def _insert_lines(self, count):
        if self.top <= self.row <= self.bottom:
            for _ in range(count):
                del self.cells[self.bottom]
                self.cells.insert(self.row, [BLANK] * self.columns)
            self.column = 0

    def _delete_lines(self, count):
        if self.top <= self.row <= self.bottom:
            for _ in range(count):
                del self.cells[self.row]
                self.cells.insert(self.bottom, [BLANK] * self.columns)
            self.column = 0

    def _erase_line(self, mode):
        line = self.cells[self.row]
        start, end = {0: (self.column, self.columns), 1: (0, self.column + 1)}.get(
            mode, (0, self.columns))
        for c in range(start, end):
            line[c] = BLANK

    def _erase_display(self, mode):
        if mode == 0:
            self._erase_line(0)
            rows = range(self.row + 1, self.rows)
        elif mode == 1:
            self._erase_line(1)
            rows = range(0, self.row)
        else:
            rows = range(self.rows)
        for r in rows:
            self.cells[r] = [BLANK] * self.columns
