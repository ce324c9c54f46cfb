#!/usr/bin/env python3
"""The user's part of README.md as the plain text README.txt of the download.

    scripts/readme_text.py README.md README.txt

The user's part is the title with the introduction before the first "## "
heading, and the "## " sections named in USER_SECTIONS with everything under
them; the rest (building, testing, the layout of the sources) is for those
who build Hueglass. The text is wrapped for a plain text editor, with CR LF
line ends. A named section missing from README.md is an error, so that a
renamed heading cannot quietly drop it from the download.
"""
import re
import sys
import textwrap

USER_SECTIONS = ["Download and run on Windows", "Using Hueglass"]
WIDTH = 76
UNDERLINES = {1: "=", 2: "-", 3: "~"}


def user_part(markdown):
    """The lines of the introduction and of the user's sections, in README order."""
    kept = []
    keeping = True
    found = set()
    fence = False
    for line in markdown.splitlines():
        if line.startswith("```"):
            fence = not fence
        heading = re.match(r"## (.*?)\s*$", line) if not fence else None
        if heading:
            keeping = heading.group(1) in USER_SECTIONS
            if keeping:
                found.add(heading.group(1))
        if keeping:
            kept.append(line)
    missing = [name for name in USER_SECTIONS if name not in found]
    if missing:
        raise ValueError("README.md has no section " + ", ".join('"## %s"' % name for name in missing))
    return kept


def inline(text):
    """Markdown's inline marks taken out: images, links, code spans, bold."""
    spans = []

    def keep_span(match):
        code = match.group(2).strip()
        # Punctuation alone, as in a separator "/", is quoted so that it
        # stands apart from the sentence round it.
        spans.append(code if re.search(r"[A-Za-z0-9]", code) else '"%s"' % code)
        return "\0%d\0" % (len(spans) - 1)

    # Code spans first: what stands in them is literal.
    text = re.sub(r"(`+)(.+?)\1", keep_span, text)
    text = re.sub(r"<!--.*?-->", "", text)
    text = re.sub(r"<br\s*/?>", " ", text)
    text = re.sub(r"!\[[^\]]*\]\([^)]*\)", "", text)
    text = re.sub(r"\[([^\]]+)\]\(([^)]+)\)", r"\1 (\2)", text)
    text = re.sub(r"<((?:https?|mailto):[^>]+)>", r"\1", text)
    text = re.sub(r"\*\*(.+?)\*\*", r"\1", text)
    text = re.sub(r"\\([\\`*_{}\[\]()#+\-.!|<>])", r"\1", text)
    return re.sub(r"\0(\d+)\0", lambda m: spans[int(m.group(1))], text).strip()


def wrapped(text, first_indent="", next_indent=None):
    return textwrap.wrap(text, WIDTH, initial_indent=first_indent,
                         subsequent_indent=first_indent if next_indent is None else next_indent,
                         break_long_words=False, break_on_hyphens=False) or [first_indent.rstrip()]


def table_cells(line):
    line = line.strip()
    if line.startswith("|"):
        line = line[1:]
    if line.endswith("|") and not line.endswith("\\|"):
        line = line[:-1]
    # An escaped "|" is part of its cell, also in a code span (as GitHub
    # shows it); so is a bare one in a code span.
    cells, cell, in_code = [], "", False
    i = 0
    while i < len(line):
        c = line[i]
        if c == "\\" and i + 1 < len(line) and line[i + 1] == "|":
            cell += "|"
            i += 2
            continue
        if c == "`":
            in_code = not in_code
        if c == "|" and not in_code:
            cells.append(cell)
            cell = ""
        else:
            cell += c
        i += 1
    cells.append(cell)
    return [inline(cell) for cell in cells]


def table(lines):
    rows = [table_cells(line) for line in lines if not re.match(r"^\s*\|?[\s:|-]+\|?\s*$", line)]
    header, body = rows[0], rows[1:]
    columns = len(header)
    rows = [row + [""] * (columns - len(row)) for row in rows]
    widths = [max(len(row[i]) for row in rows) for i in range(columns)]
    if sum(widths) + 2 * (columns - 1) <= WIDTH:
        out = ["  ".join(cell.ljust(widths[i]) for i, cell in enumerate(row)).rstrip() for row in rows[:1]]
        out.append("  ".join("-" * w for w in widths))
        out += ["  ".join(cell.ljust(widths[i]) for i, cell in enumerate(row)).rstrip() for row in rows[1:]]
        return out
    # Too wide for columns: each row as a small block, its first cell on top
    # and the others under it, each named by its column.
    out = []
    for row in rows[1:]:
        if out:
            out.append("")
        out += wrapped(row[0])
        for name, cell in zip(header[1:], row[1:]):
            if cell:
                out += wrapped("%s: %s" % (name, cell), "    ", "        ")
    return out


LIST_ITEM = re.compile(r"^(\s*)([-*+]|\d+\.)\s+(.*)$")


def list_items(lines):
    items = []  # (indent, marker, text)
    for line in lines:
        item = LIST_ITEM.match(line)
        if item:
            items.append([len(item.group(1)), item.group(2), item.group(3)])
        else:
            items[-1][2] += " " + line.strip()
    out = []
    levels = []
    for indent, marker, text in items:
        while levels and levels[-1] > indent:
            levels.pop()
        if not levels or levels[-1] < indent:
            levels.append(indent)
        depth = "  " * (len(levels) - 1)
        bullet = "- " if marker in "-*+" else marker + " "
        out += wrapped(inline(text), depth + bullet, depth + " " * len(bullet))
    return out


def blocks(lines):
    """The lines split at blank lines, a fenced code block kept whole."""
    block, fence = [], False
    for line in lines:
        if line.startswith("```"):
            fence = not fence
            block.append(line)
            continue
        if not fence and not line.strip():
            if block:
                yield block
            block = []
        elif not fence and re.match(r"^#{1,6}\s", line):
            # A heading stands alone, even with no blank line after it.
            if block:
                yield block
            yield [line]
            block = []
        else:
            block.append(line)
    if block:
        yield block


def block_text(block):
    first = block[0]
    heading = re.match(r"^(#{1,6})\s+(.*?)\s*#*\s*$", first)
    if heading and len(block) == 1:
        level = len(heading.group(1))
        title = inline(heading.group(2))
        return [title, UNDERLINES.get(level, "~") * len(title)]
    if first.startswith("```"):
        return ["    " + line for line in block[1:-1]]
    if all(line.startswith("    ") or line.startswith("\t") for line in block):
        return ["    " + line.strip("\n")[4:].rstrip() for line in block]
    if all(line.lstrip().startswith("|") for line in block):
        return table(block)
    if LIST_ITEM.match(first):
        return list_items(block)
    if all(line.startswith(">") for line in block):
        return ["  " + line for line in block_text([re.sub(r"^>\s?", "", line) for line in block])]
    text = inline(" ".join(line.strip() for line in block))
    return wrapped(text) if text else []


def readme_text(markdown):
    out = []
    for block in blocks(user_part(markdown)):
        text = block_text(block)
        if not text:
            continue
        if out:
            out.append("")
        out += text
    return "\r\n".join(out) + "\r\n"


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: readme_text.py README.md README.txt\n")
        return 2
    with open(argv[1], encoding="utf-8") as source:
        markdown = source.read()
    try:
        text = readme_text(markdown)
    except ValueError as error:
        sys.stderr.write("readme_text.py: %s\n" % error)
        return 1
    data = text.encode("utf-8")
    # Notepad of older Windows reads a file without a byte order mark as the
    # ANSI code page: mark one that holds more than ASCII.
    if any(b > 127 for b in data):
        data = b"\xef\xbb\xbf" + data
    with open(argv[2], "wb") as out:
        out.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
