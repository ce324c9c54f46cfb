#!/usr/bin/env python3
"""A zip whose bytes depend on nothing but the files' contents and names.

    scripts/reproducible_zip.py OUT.zip EPOCH FILE...

The entries stand in the order given, under their base names, each dated at
EPOCH (seconds since 1970, UTC; SOURCE_DATE_EPOCH of the commit) with the
same mode, and with no extra fields: the same files give the same zip
wherever and whenever it is made.
"""
import os
import sys
import time
import zipfile


def write_zip(out_path, epoch, paths):
    # A zip dates its entries in local time of two-second steps from 1980.
    date = time.gmtime(max(epoch, 315532800))[:6]
    with zipfile.ZipFile(out_path, "w") as archive:
        for path in paths:
            entry = zipfile.ZipInfo(os.path.basename(path), date_time=date)
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.create_system = 3  # Unix, so that the mode below is read
            entry.external_attr = 0o100644 << 16
            with open(path, "rb") as source:
                archive.writestr(entry, source.read(), compresslevel=9)


def main(argv):
    if len(argv) < 4:
        sys.stderr.write("usage: reproducible_zip.py OUT.zip EPOCH FILE...\n")
        return 2
    write_zip(argv[1], int(argv[2]), argv[3:])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
