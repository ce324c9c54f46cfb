"""README.txt of the download: the user's part of README.md as plain text."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import readme_text  # noqa: E402

MARKDOWN = """\
# Tool

![The window](docs/shot.png)

Tool magnifies. Options are kept in `Tool.ini`, see [the notes](https://example.org/notes).

## Download and run on Windows

Unpack the zip and
start `Tool.exe`.

    certutil -hashfile Tool.zip SHA256

## The three commands

    scripts/test    # for those who build it

## Using Hueglass

### Keys

| Key | Does |
|---|---|
| Ctrl+C | copies `a \\| b` |
| space | hides the header |

| Menu item | Shortcut | What it does |
|---|---|---|
| File > Take First Snapshot... | Ctrl+T | asks for a file name and saves the magnified picture as the first BMP of a new series |
| File > Exit | | ends it |

1. beside `Tool.exe`: a `Tool.ini` there makes
   it portable;
2. per user: `%APPDATA%\\Tool\\Tool.ini`, separator `/`.

## Build layout

- `src/`: the sources
"""

EXPECTED = """\
Tool
====

Tool magnifies. Options are kept in Tool.ini, see the notes
(https://example.org/notes).

Download and run on Windows
---------------------------

Unpack the zip and start Tool.exe.

    certutil -hashfile Tool.zip SHA256

Using Hueglass
--------------

Keys
~~~~

Key     Does
------  ----------------
Ctrl+C  copies a | b
space   hides the header

File > Take First Snapshot...
    Shortcut: Ctrl+T
    What it does: asks for a file name and saves the magnified picture as
        the first BMP of a new series

File > Exit
    What it does: ends it

1. beside Tool.exe: a Tool.ini there makes it portable;
2. per user: %APPDATA%\\Tool\\Tool.ini, separator "/".
"""


class ReadmeText(unittest.TestCase):
    def test_users_sections_as_plain_text_with_crlf(self):
        text = readme_text.readme_text(MARKDOWN)
        self.assertEqual(EXPECTED.replace("\n", "\r\n"), text)

    def test_a_users_section_missing_is_an_error(self):
        renamed = MARKDOWN.replace("## Using Hueglass", "## Using the tool")
        with self.assertRaisesRegex(ValueError, '"## Using Hueglass"'):
            readme_text.readme_text(renamed)


if __name__ == "__main__":
    unittest.main()
