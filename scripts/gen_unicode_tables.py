#!/usr/bin/env python3
"""Writes tools/text/vchar_tables_generated.cpp, the character property tables of VChar.

The tables describe Unicode 3.0. Debian's unicode-data package (apt-get install unicode-data) carries a
later database, so characters are kept only when DerivedAge.txt dates them to 3.0 or before; category,
direction, mirroring, digit value and decomposition come from Python's unicodedata.ucd_3_2_0, which
agrees with 3.0 for those characters where the later files do not (the bidirectional class of '+', for
one). Case partners come from UnicodeData.txt, kept when both ends date to 3.0 or before. Characters
strictly inside the ranges that the 3.0 database lists only by their ends have no properties at all.

Usage: scripts/gen_unicode_tables.py [UCD folder] > tools/text/vchar_tables_generated.cpp
"""

import os
import sys
import unicodedata

UCD = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/unicode"
OLD = unicodedata.ucd_3_2_0

# The First/Last ranges of the 3.0 database, with their ends.
RANGES = [(0x3400, 0x4DB5), (0x4E00, 0x9FA5), (0xAC00, 0xD7A3), (0xD800, 0xDB7F), (0xDB80, 0xDBFF),
          (0xDC00, 0xDFFF), (0xE000, 0xF8FF)]

CATEGORIES = ["", "Mn", "Mc", "Me", "Nd", "Nl", "No", "Zs", "Zl", "Zp", "Cc", "Cf", "Cs", "Co", "Cn", "Lu",
              "Ll", "Lt", "Lm", "Lo", "Pc", "Pd", "Ps", "Pe", "Pi", "Pf", "Po", "Sm", "Sc", "Sk", "So"]
DIRECTIONS = ["L", "R", "EN", "ES", "ET", "AN", "CS", "B", "S", "WS", "ON", "LRE", "LRO", "AL", "RLE", "RLO",
              "PDF", "NSM", "BN"]
TAGS = {"": 1, "<font>": 2, "<noBreak>": 3, "<initial>": 4, "<medial>": 5, "<final>": 6, "<isolated>": 7,
        "<circle>": 8, "<super>": 9, "<sub>": 10, "<vertical>": 11, "<wide>": 12, "<narrow>": 13,
        "<small>": 14, "<square>": 15, "<compat>": 16, "<fraction>": 17}
JOINING = {"R": 1, "D": 2, "C": 3}


def ranges_of(path):
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            cps, value = (part.strip() for part in line.split(";")[:2])
            first, _, last = cps.partition("..")
            yield int(first, 16), int(last or first, 16), value


def load_ages():
    old = set()
    for first, last, age in ranges_of(os.path.join(UCD, "DerivedAge.txt")):
        major, minor = (int(x) for x in age.split("."))
        if (major, minor) <= (3, 0):
            old.update(c for c in range(first, last + 1) if c <= 0xFFFF)
    return old


def load_case_pairs(old):
    pairs = {}
    with open(os.path.join(UCD, "UnicodeData.txt"), encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split(";")
            code = int(fields[0], 16)
            if code > 0xFFFF or code not in old:
                continue
            upper, lower = fields[12], fields[13]
            category = OLD.category(chr(code))
            partner = upper if category == "Ll" else lower if category == "Lu" else ""
            if partner and int(partner, 16) in old:
                pairs[code] = int(partner, 16)
    return pairs


def load_joining(old):
    joining = {}
    with open(os.path.join(UCD, "ArabicShaping.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            fields = [x.strip() for x in line.split(";")]
            code = int(fields[0], 16)
            if code in old and fields[2] in JOINING:
                joining[code] = JOINING[fields[2]]
    return joining


def inside_range(code):
    return any(first < code < last for first, last in RANGES)


def main():
    old = load_ages()
    pairs = load_case_pairs(old)
    joining = load_joining(old)

    category = [0] * 0x10000
    direction = [0] * 0x10000
    case = [0] * 0x10000
    digit = [-1] * 0x10000
    decomposition = [None] * 0x10000
    for code in range(0x10000):
        if code not in old or inside_range(code):
            continue
        ch = chr(code)
        if OLD.category(ch) == "Cn":  # noncharacters carry an age but no properties
            continue
        category[code] = CATEGORIES.index(OLD.category(ch))
        direction[code] = (DIRECTIONS.index(OLD.bidirectional(ch)) | joining.get(code, 0) << 5
                           | (0x80 if OLD.mirrored(ch) else 0))
        case[code] = pairs.get(code, 0)
        digit[code] = OLD.digit(ch, -1)
        text = OLD.decomposition(ch)
        if text:
            parts = text.split()
            tag = TAGS[parts[0]] if parts[0].startswith("<") else 1
            chars = [int(p, 16) for p in (parts[1:] if parts[0].startswith("<") else parts)]
            decomposition[code] = [tag, code] + chars + [0]

    words = [0]  # index 0 means no decomposition
    decomposition_index = [0] * 0x10000
    for code in range(0x10000):
        if decomposition[code]:
            decomposition_index[code] = len(words)
            words.extend(decomposition[code])

    out = []
    out.append("// Generated by scripts/gen_unicode_tables.py from the Unicode character database. Do not edit.\n")
    out.append('#include "vchar_tables_p.h"\n\nnamespace VCharTables {\n')

    def emit(name, ctype, values, required, empty_value):
        rows = {}
        row_names = []
        for r in range(256):
            row = tuple(values[r * 256:(r + 1) * 256])
            if not required and all(v == empty_value for v in row):
                row_names.append("nullptr")
                continue
            if row not in rows:
                rows[row] = f"{name}Row{len(rows)}"
                out.append(f"static const {ctype} {rows[row]}[256] = {{\n")
                for i in range(0, 256, 16):
                    out.append("    " + ", ".join(str(v) for v in row[i:i + 16]) + ",\n")
                out.append("};\n")
            row_names.append(rows[row])
        out.append(f"\nconst {ctype}* const {name}Rows[256] = {{\n")
        for i in range(0, 256, 4):
            out.append("    " + ", ".join(row_names[i:i + 4]) + ",\n")
        out.append("};\n\n")

    emit("category", "VUInt8", category, True, 0)
    emit("direction", "VUInt8", direction, True, 0)
    emit("case", "VUInt16", case, False, 0)
    emit("digit", "VInt8", digit, False, -1)
    emit("decomposition", "VUInt16", decomposition_index, True, 0)
    out.append(f"const VUInt16 decompositionWords[{len(words)}] = {{\n")
    for i in range(0, len(words), 16):
        out.append("    " + ", ".join(str(v) for v in words[i:i + 16]) + ",\n")
    out.append("};\n\n} // namespace VCharTables\n")
    sys.stdout.write("".join(out))


if __name__ == "__main__":
    main()
