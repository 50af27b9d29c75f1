#!/usr/bin/env python3
"""Unpacks the typefaces the plug-in and HarvexSettings compile in from the npm packages in node_modules/.

The @fontsource packages ship web fonts (WOFF); a WOFF file is a TrueType file whose tables are
zlib-compressed one by one, so unpacking needs nothing beyond the standard library. The icon faces
(the free release's Solid and Regular) ship as TrueType already and are copied.

    python3 tools/fonts/woff_to_ttf.py OUT_FOLDER
"""
import math
import shutil
import struct
import sys
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent
MODULES = HERE / "node_modules"

# (output name, package, file inside the package)
TEXT_FACES = [
    (f"{family}-{style}.ttf", f"@fontsource/{family.lower()}", f"files/{family.lower()}-latin-{weight}-normal.woff")
    for family in ("Ubuntu", "Saira", "Poppins")
    for style, weight in (("Light", 300), ("Regular", 400), ("Bold", 700))
]
ICON_FACES = [
    ("FontAwesomeFree-Solid.ttf", "@fortawesome/fontawesome-free", "webfonts/fa-solid-900.ttf"),
    ("FontAwesomeFree-Regular.ttf", "@fortawesome/fontawesome-free", "webfonts/fa-regular-400.ttf"),
]


def woff_to_sfnt(data: bytes) -> bytes:
    if len(data) < 44 or data[:4] != b"wOFF":
        raise ValueError("not a WOFF file")
    flavor, length, num_tables = struct.unpack(">4xIIH", data[:14])
    if length != len(data):
        raise ValueError("WOFF length does not match the file")
    tables = []
    for i in range(num_tables):
        tag, offset, comp_length, orig_length, checksum = struct.unpack(">4sIIII", data[44 + 20 * i: 64 + 20 * i])
        raw = data[offset: offset + comp_length]
        if len(raw) != comp_length:
            raise ValueError(f"table {tag!r} runs past the end of the file")
        table = zlib.decompress(raw) if comp_length < orig_length else raw
        if len(table) != orig_length:
            raise ValueError(f"table {tag!r} unpacks to the wrong size")
        tables.append((tag, checksum, table))
    tables.sort(key=lambda t: t[0])

    entry_selector = int(math.log2(num_tables)) if num_tables else 0
    search_range = (2 ** entry_selector) * 16
    header = struct.pack(">IHHHH", flavor, num_tables, search_range, entry_selector, num_tables * 16 - search_range)
    offset = 12 + 16 * num_tables
    records, body = b"", b""
    for tag, checksum, table in tables:
        records += struct.pack(">4sIII", tag, checksum, offset + len(body), len(table))
        body += table + b"\0" * (-len(table) % 4)
    return header + records + body


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    try:
        for name, package, inner in TEXT_FACES:
            (out / name).write_bytes(woff_to_sfnt((MODULES / package / inner).read_bytes()))
        for name, package, inner in ICON_FACES:
            shutil.copyfile(MODULES / package / inner, out / name)
        for package in {p for _, p, _ in TEXT_FACES + ICON_FACES}:
            for licence in ("LICENSE", "LICENSE.txt"):
                if (MODULES / package / licence).exists():
                    shutil.copyfile(MODULES / package / licence, out / (package.split("/")[-1] + "-" + licence))
    except (OSError, ValueError, zlib.error) as e:
        print(f"woff_to_ttf: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
