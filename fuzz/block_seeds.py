#!/usr/bin/env python3
"""Writes the seed inputs of block_fuzz into fuzz/corpus/block_fuzz/ and
its dictionary fuzz/block.dict.

The property and value tables are read from block_fuzz.cpp itself, so a
seed names its declarations ("border-style", "solid") and keeps meaning
the same thing when the tables grow. Run from the repository root:
    python3 fuzz/block_seeds.py
"""
import os
import re
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = open(os.path.join(HERE, "block_fuzz.cpp"), encoding="utf-8").read()


def string_array(name):
    m = re.search(r"constexpr const char\* " + name + r"\[\] = \{(.*?)\};", SOURCE, re.S)
    return re.findall(r'"((?:[^"\\]|\\.)*)"', m.group(1))


KINDS = re.search(r"enum TValueKind : uint8_t \{(.*?)\};", SOURCE, re.S).group(1)
KINDS = [k.strip() for k in KINDS.split(",") if k.strip() and k.strip() != "vkKindCount"]
TABLE_ORDER = re.findall(r"Table\((k\w+)\)", re.search(r"kTables\[vkKindCount\] = \{(.*?)\};", SOURCE, re.S).group(1))
TABLES = {kind: string_array(name) for kind, name in zip(KINDS, TABLE_ORDER)}
PROPS = re.findall(r'\{"([a-z-]+)", (vk\w+)\}', re.search(r"kProperties\[\] = \{(.*?)\};", SOURCE, re.S).group(1))
PROP_INDEX = {name: (i, kind) for i, (name, kind) in enumerate(PROPS)}

DIV, P, LIST, LI, HR, PRE, TEXT, SPAN, CLOSE, BR, BODY, LINK, IMG, WBR_OR_FOREIGN, CLOSE_OUT, HEADING = range(16)

# Piece indices of kPieces.
PIECES = {"a": 0, "b": 1, "e": 2, "i": 3, "W": 4, "M": 5, " ": 6, "  ": 7, ".": 8, ",": 9, "-": 10, "shy": 11,
          "nbsp": 12, "emoji": 13, "hi": 14, "lo": 15, "x": 16, "word": 17, "Hello ": 18, "long": 19,
          "accent": 20, "A-ring": 21, "cjk": 22, "hebrew": 23, "zwsp": 24, "fffd": 25, "bom": 26, "arabic": 27,
          " nbsp ": 28, "hyphenated": 29, "tab": 30, "y": 31}


def style(decls=(), title=False, ident=False):
    assert len(decls) <= 7
    out = bytes([len(decls) | (8 if title else 0) | (16 if ident else 0)])
    for name, value in decls:
        index, kind = PROP_INDEX[name]
        out += bytes([index, TABLES[kind].index(value)])
    return out


def text(*pieces):
    assert 1 <= len(pieces) <= 32
    return bytes([len(pieces) - 1]) + bytes(PIECES[p] for p in pieces)


def pre_line(*pieces):
    """A preformatted line: it may be empty."""
    assert len(pieces) <= 32
    return bytes([len(pieces)]) + bytes(PIECES[p] for p in pieces)


def words(n):
    return text(*(["word", " ", "Hello ", "a", "b", " "] * 6)[:n])


def picture(kind, w, h):
    sides = [0, 1, 2, 3, 7, 16, 40, 300]
    return bytes([kind | sides.index(w) << 2 | sides.index(h) << 5])


def header(width=300, flags=0, scroll=(0, 0), sel=(0, 0), view=0x55):
    return struct.pack("<HBHHHHB", width, flags, scroll[0], scroll[1], sel[0], sel[1], view)


def block(op, decls=(), *content, **kw):
    return bytes([op]) + style(decls, **kw) + b"".join(content) + bytes([CLOSE])


def seeds():
    s = {}
    # Paragraphs and a bordered division in a centred body.
    s["paragraphs"] = header(320, 0x10, (0, 30000), (3, 40)) + bytes([BODY]) + style(
        [("margin-left", "auto"), ("margin-right", "auto"), ("background-color", "silver")]) + \
        block(P, [], bytes([TEXT]) + words(20)) + \
        block(DIV, [("border-style", "solid"), ("border-top-width", "5px"), ("border-left-width", "2px"),
                    ("border-color", "red"), ("padding-left", "10px"), ("margin-top", "20px")],
              bytes([TEXT]) + words(12)) + \
        bytes([HEADING, 1]) + style([("text-align", "center")]) + bytes([TEXT]) + text("Hello ", "word") + \
        bytes([CLOSE])
    # Lists: roman, alphabetic and bulleted, nested, numbers below 1.
    ol = bytes([LIST, 0x30, 0]) + style()  # ol TYPE i, start 1
    items = b"".join(bytes([LI, 0]) + style() + bytes([TEXT]) + words(4) + bytes([CLOSE]) for _ in range(3))
    ul = bytes([LIST, 0x01, 0]) + style([("list-style-type", "square")]) + items + bytes([CLOSE])
    neg = bytes([LIST, 0x10, 3]) + style() + items + bytes([CLOSE])  # ol TYPE a, start -5
    s["lists"] = header(280, 0x14, (0, 0), (0, 30), 0x88) + ol + items + bytes([LI, 0]) + style() + ul + \
        bytes([CLOSE]) + bytes([CLOSE]) + neg + bytes([LIST, 4, 0]) + style() + items + bytes([CLOSE]) + \
        bytes([LI, 0]) + style() + bytes([CLOSE])
    # Floats, clearing, positioning and clipped overflow.
    s["floats"] = header(300, 0x90, (0, 0), (0, 0), 0x77) + \
        block(DIV, [("float", "left"), ("width", "50px"), ("height", "50px"), ("background-color", "red")]) + \
        block(DIV, [("float", "right"), ("width", "50%"), ("height", "20px"), ("border-style", "dashed"),
                    ("border-top-width", "2px")]) + bytes([TEXT]) + words(30) + \
        block(P, [("clear", "both"), ("position", "relative"), ("top", "5px"), ("left", "-10px")],
              bytes([TEXT]) + words(8)) + \
        block(DIV, [("position", "absolute"), ("top", "10px"), ("left", "20px"), ("z-index", "-1"),
                    ("width", "100px"), ("background-color", "yellow")], bytes([TEXT]) + words(5)) + \
        block(DIV, [("overflow", "hidden"), ("height", "20px"), ("border-style", "double"),
                    ("border-bottom-width", "5px")],
              block(DIV, [("height", "5000px"), ("background-color", "#00ff00")]))
    # Rules, preformatted lines and page breaks, printed and as a printing copy.
    s["rules_pre_print"] = header(260, 0x23, (0, 0), (0, 0), 0x44) + \
        bytes([HR, 0x80 | 0x01 | (2 << 3), 4]) + style() + \
        bytes([HR, 0x40, 3]) + style([("width", "50%"), ("text-align", "right")]) + \
        bytes([PRE]) + style() + bytes([3]) + pre_line("a", "tab", "b", "tab", "word") + pre_line() + \
        pre_line("x") + pre_line("tab", "tab", "y") + \
        block(DIV, [("page-break-before", "always")], bytes([TEXT]) + words(10)) + \
        bytes([BR, 0]) + style([("page-break-after", "always")]) + bytes([TEXT]) + words(6) + \
        block(DIV, [("page-break-inside", "avoid"), ("height", "100px")])
    # Border styles, background pictures, bordered spans over lines, links, a selection.
    borders = b""
    for style_name in ["solid", "dotted", "dashed", "double", "groove", "ridge", "inset", "outset"]:
        for width in ["1px", "2px", "5px"]:
            borders += block(DIV, [("border-style", style_name), ("border-top-width", width),
                                   ("border-right-width", width), ("border-bottom-width", width),
                                   ("border-left-width", width), ("border-color", "#0000FF"),
                                   ("margin-top", "2px")])
    s["borders_spans"] = header(200, 0x1C, (0, 40000), (5, 60), 0xA6) + borders + \
        bytes([DIV]) + style([("background-image", "url(bg.png)"), ("background-repeat", "repeat-x"),
                              ("height", "50px")]) + picture(1, 7, 3) + bytes([CLOSE]) + \
        bytes([DIV]) + style([("background-image", "url(bg.png)"), ("height", "1000000px")]) + \
        picture(2, 1, 16) + bytes([CLOSE]) + \
        bytes([TEXT]) + words(3) + bytes([SPAN]) + style([("border-style", "solid"), ("border-top-width", "2px"),
                                                         ("border-color", "red"), ("padding-left", "3px"),
                                                         ("background-color", "#00ff00")]) + \
        bytes([TEXT]) + words(20) + bytes([CLOSE]) + \
        bytes([LINK]) + style(title=True) + bytes([TEXT]) + text("word", " ", "x") + bytes([CLOSE]) + \
        bytes([TEXT]) + text("hyphenated", "shy", "nbsp", "emoji", "hi", "lo", "cjk", "arabic") + \
        bytes([IMG, 0x00]) + picture(0, 16, 16) + bytes([IMG, 0x01]) + picture(2, 40, 7) + bytes([TEXT]) + words(12)
    # Hostile lengths and deep nesting.
    nest = b""
    for i in range(60):
        nest += bytes([DIV]) + style([("margin-left", "-10px" if i % 2 else "5px"),
                                      ("width", ["auto", "150%", "50%", "1000000px"][i % 4]),
                                      ("border-style", "groove"), ("border-left-width", "3px")])
    s["hostile"] = header(5000, 0x31, (65535, 1), (0, 65535), 0xFF) + \
        block(DIV, [("margin-top", "-2147483648px"), ("height", "2147483647px"), ("padding-top", "99999999px")],
              bytes([TEXT]) + words(5)) + \
        block(DIV, [("width", "0"), ("border-style", "ridge"), ("border-left-width", "1000000px")],
              bytes([TEXT]) + text("long", "long", "long")) + \
        block(DIV, [("font-size", "5000px"), ("line-height", "0"), ("text-indent", "-5000px")],
              bytes([TEXT]) + words(6)) + \
        nest + bytes([TEXT]) + words(4) + bytes([CLOSE]) * 60 + \
        bytes([SPAN]) + style([("border-style", "dotted"), ("border-left-width", "5000px")]) + \
        block(DIV, [], bytes([TEXT]) + words(3)) + bytes([CLOSE_OUT]) + bytes([TEXT]) + words(3)
    # Sections standing for tables or controls: fixed heights, and one whose
    # layout fails on the second layout (the resize), deep inside a list.
    def foreign(height_index, fail_on):
        return bytes([WBR_OR_FOREIGN, 1 | fail_on << 1 | height_index << 3])
    s["foreign_sections"] = header(240, 0x13, (0, 0), (0, 20), 0x66) + bytes([TEXT]) + words(6) + \
        foreign(2, 0) + bytes([TEXT]) + words(4) + foreign(4, 0) + \
        bytes([LIST, 0x01, 0]) + style() + bytes([LI, 0]) + style() + bytes([TEXT]) + words(3) + \
        block(DIV, [("float", "left"), ("width", "50px"), ("height", "20px")]) + \
        bytes([LI, 0]) + style([("position", "relative"), ("top", "10px")]) + foreign(3, 2) + bytes([CLOSE]) * 3
    return s


# Dictionary entries: declarations worth meeting often, and the heads of
# operations with their operands.
DICT_DECLS = [("border-style", v) for v in ["solid", "dotted", "dashed", "double", "groove", "ridge", "inset",
                                            "outset", "none"]] + [
    (side, w) for side in ["border-top-width", "border-left-width"] for w in ["1px", "2px", "5px", "-10px"]] + [
    ("border-color", "red"), ("float", "left"), ("float", "right"), ("clear", "both"), ("clear", "left"),
    ("position", "relative"), ("position", "absolute"), ("z-index", "-1"), ("z-index", "5"),
    ("visibility", "hidden"), ("display", "none"), ("overflow", "hidden"), ("width", "50%"), ("width", "auto"),
    ("width", "0"), ("width", "1000000px"), ("height", "20px"), ("height", "2147483647px"),
    ("margin-left", "auto"), ("margin-right", "auto"), ("margin-top", "-5000px"), ("margin-bottom", "20px"),
    ("padding-left", "10px"), ("padding-top", "99999999px"), ("top", "10px"), ("left", "-10px"),
    ("text-align", "justify"), ("text-align", "center"), ("page-break-before", "always"),
    ("page-break-after", "always"), ("page-break-inside", "avoid"), ("background-color", "yellow"),
    ("background-image", "url(bg.png)"), ("background-repeat", "repeat-x"), ("background-repeat", "no-repeat"),
    ("background-position", "-5000px 5000px"), ("font-size", "5000px"), ("line-height", "0"),
    ("text-indent", "-5000px"), ("list-style-image", "url(m.png)")] + [
    ("list-style-type", v) for v in TABLES["vkListType"]]
DICT_OPS = {
    "ol_roman": bytes([LIST, 0x30, 0, 0]), "ol_alpha_negative": bytes([LIST, 0x10, 3, 0]),
    "ul": bytes([LIST, 1, 0, 0]), "li": bytes([LI, 0, 0]), "close": bytes([CLOSE, CLOSE]),
    "hr": bytes([HR, 0xC1, 4, 0]), "pre": bytes([PRE, 0, 1]) + pre_line("tab", "a", "tab") + pre_line(),
    "bordered_span": bytes([SPAN]) + style([("border-style", "solid"), ("border-left-width", "2px")]),
    "link": bytes([LINK, 8]), "image": bytes([IMG, 0]) + picture(0, 16, 7), "br_clear": bytes([BR, 5, 0]),
    "words": bytes([TEXT]) + words(8), "soft_hyphens": bytes([TEXT]) + text("hyphenated", "shy", "nbsp", "emoji"),
}


def write_dictionary(path):
    with open(path, "w") as f:
        f.write("# block_fuzz: written by block_seeds.py\n")
        for name, value in DICT_DECLS:
            index, kind = PROP_INDEX[name]
            entry = bytes([index, TABLES[kind].index(value)])
            f.write('%s_%s="%s"\n' % (re.sub(r"\W", "_", name), re.sub(r"\W", "_", value),
                                      "".join("\\x%02X" % b for b in entry)))
        for name, entry in DICT_OPS.items():
            f.write('%s="%s"\n' % (name, "".join("\\x%02X" % b for b in entry)))


def main():
    out = os.path.join(HERE, "corpus", "block_fuzz")
    os.makedirs(out, exist_ok=True)
    for name, data in seeds().items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
        print(f"{name}: {len(data)} bytes")
    write_dictionary(os.path.join(HERE, "block.dict"))


if __name__ == "__main__":
    main()
