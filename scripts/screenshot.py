#!/usr/bin/env python3
"""Renders a screen dump of the emulated PC as a PNG picture.

The dump (written by the screendump tool) has one line per text row, each of
80 cells "XXXX:AA": the Unicode code point of the cell's glyph and its PC
attribute, both hexadecimal. Glyphs come from a console font of Debian's kbd
package (PSF with a Unicode table); colours are the 16 PC colours, with bit 7
of an attribute a bright background (blinking is off while the viewer runs).

usage: screenshot.py DUMP OUT.png [FONT.psf.gz]
"""
import gzip
import struct
import sys
import zlib

PALETTE = [
    (0x00, 0x00, 0x00), (0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00), (0x00, 0xAA, 0xAA),
    (0xAA, 0x00, 0x00), (0xAA, 0x00, 0xAA), (0xAA, 0x55, 0x00), (0xAA, 0xAA, 0xAA),
    (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF),
    (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF),
]
DEFAULT_FONT = "/usr/share/consolefonts/Uni2-VGA16.psf.gz"


def load_psf(path):
    """Gives (width, height, {code point: rows of bits}) of a PSF1 or PSF2 font."""
    opener = gzip.open if path.endswith(".gz") else open
    with opener(path, "rb") as f:
        data = f.read()
    if data[:2] == b"\x36\x04":  # PSF1
        mode, height = data[2], data[3]
        count = 512 if mode & 1 else 256
        width, size, offset = 8, height, 4
        glyphs = [data[offset + i * size: offset + (i + 1) * size] for i in range(count)]
        table = data[offset + count * size:]
        mapping, i, pos = {}, 0, 0
        while pos + 1 < len(table) and i < count:
            (u,) = struct.unpack_from("<H", table, pos)
            pos += 2
            if u == 0xFFFF:
                i += 1
            elif u != 0xFFFE:
                mapping.setdefault(u, glyphs[i])
        return width, height, mapping, (width + 7) // 8
    magic, _, header, flags, count, size, height, width = struct.unpack_from("<8I", data)
    if magic != 0x864AB572:
        raise SystemExit(f"{path}: not a PSF font")
    glyphs = [data[header + i * size: header + (i + 1) * size] for i in range(count)]
    mapping = {}
    if flags & 1:
        pos, i, table = 0, 0, data[header + count * size:]
        while pos < len(table) and i < count:
            if table[pos] == 0xFF:
                i += 1
                pos += 1
                continue
            if table[pos] == 0xFE:
                pos += 1
                continue
            # one UTF-8 sequence
            n = 1 if table[pos] < 0x80 else 2 if table[pos] < 0xE0 else 3 if table[pos] < 0xF0 else 4
            mapping.setdefault(ord(table[pos:pos + n].decode("utf-8", "replace")), glyphs[i])
            pos += n
    return width, height, mapping, (width + 7) // 8


def read_dump(path):
    rows = []
    with open(path) as f:
        for line in f:
            cells = [tuple(int(x, 16) for x in cell.split(":")) for cell in line.split()]
            if cells:
                rows.append(cells)
    return rows


def render(rows, font):
    width, height, mapping, stride = font
    blank = bytes(height * stride)
    pixels = []
    for cells in rows:
        for y in range(height):
            line = bytearray()
            for code, attr in cells:
                glyph = mapping.get(code, mapping.get(0xFFFD, blank)) if code != 0x20 else blank
                bits = int.from_bytes(glyph[y * stride:(y + 1) * stride], "big")
                fg, bg = PALETTE[attr & 0x0F], PALETTE[(attr >> 4) & 0x0F]
                for x in range(width):
                    on = bits >> (stride * 8 - 1 - x) & 1
                    line += bytes(fg if on else bg)
            pixels.append(bytes(line))
    return len(rows[0]) * width, len(rows) * height, pixels


def write_png(path, w, h, pixels):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    raw = b"".join(b"\x00" + row for row in pixels)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    font = load_psf(sys.argv[3] if len(sys.argv) > 3 else DEFAULT_FONT)
    w, h, pixels = render(read_dump(sys.argv[1]), font)
    write_png(sys.argv[2], w, h, pixels)


if __name__ == "__main__":
    main()
