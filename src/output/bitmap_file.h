// Stores the bitmap of an offscreen surface as an uncompressed BMP file.
#pragma once

#include "foundation/file_path.h"
#include "foundation/offscreen_bitmap.h"

// Creates or replaces the file at path with the image's bitmap. Returns 0 on
// success, otherwise the system error code of the first failure (never 0),
// and then no file is left at path. Shows no message.
int WriteBitmapFile(const OffscreenBitmap& image, const FilePath& path);
