#include "output/bitmap_file.h"

#include "foundation/errors.h"
#include "foundation/scoped_handles.h"
#include "output/bmp_layout.h"

namespace {

// WriteFile may accept less than it was given (a disk that is filling up);
// the rest is written again until it is all down or a write fails.
void WriteWhole(HANDLE file, const void* data, DWORD size) {
    const char* next = static_cast<const char*>(data);
    while (size > 0) {
        DWORD written = 0;
        SetLastError(ERROR_SUCCESS);
        if (!WriteFile(file, next, size, &written, nullptr)) {
            ThrowLastError();
        }
        if (written == 0) {
            ThrowError(ERROR_CODE_UNSPECIFIED);
        }
        next += written;
        size -= written;
    }
}

void WriteImage(const OffscreenBitmap& image, const FilePath& path) {
    HBITMAP bitmap = image.GetBitmap();
    BITMAP description = {};
    SetLastError(ERROR_SUCCESS);
    if (GetObjectA(bitmap, sizeof description, &description) == 0) {
        ThrowLastError();
    }
    BmpLayout layout;
    if (!ComputeBmpLayout(description.bmWidth, description.bmHeight, description.bmPlanes,
                          description.bmBitsPixel, layout)) {
        ThrowError(ERROR_ARITHMETIC_OVERFLOW);
    }

    // Zero-filled, so that the fields not set here are 0.
    ScopedLocalMemory headerBlock(LocalAlloc(LPTR, layout.headerBlockSize));
    ThrowIfNull(headerBlock.Get());
    BITMAPINFO* info = static_cast<BITMAPINFO*>(headerBlock.Get());
    BITMAPINFOHEADER& header = info->bmiHeader;
    header.biSize = BMP_INFO_HEADER_SIZE;
    header.biWidth = description.bmWidth;
    header.biHeight = description.bmHeight;
    header.biPlanes = description.bmPlanes;
    header.biBitCount = description.bmBitsPixel;
    header.biCompression = BI_RGB;
    header.biClrUsed = layout.colorEntries;

    // The first call completes the header and fills the colour table.
    HDC dc = image.Handle();
    UINT lines = static_cast<UINT>(description.bmHeight);
    SetLastError(ERROR_SUCCESS);
    if (GetDIBits(dc, bitmap, 0, lines, nullptr, info, DIB_RGB_COLORS) == 0) {
        ThrowLastError();
    }
    // The pixel block has exactly the size that the second call fills, and
    // the header tells a reader the same sizes that the file header does,
    // whatever the first call made of these fields.
    ScopedGlobalMemory pixels(GlobalAlloc(GMEM_FIXED, layout.imageSize));
    ThrowIfNull(pixels.Get());
    SetLastError(ERROR_SUCCESS);
    if (GetDIBits(dc, bitmap, 0, lines, pixels.Get(), info, DIB_RGB_COLORS) == 0) {
        ThrowLastError();
    }
    header.biSizeImage = layout.imageSize;
    header.biXPelsPerMeter = 0;
    header.biYPelsPerMeter = 0;
    header.biClrUsed = layout.colorEntries;
    header.biClrImportant = 0;

    ScopedFile file(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) {
        ThrowLastError();
    }
    std::array<unsigned char, BMP_FILE_HEADER_SIZE> fileHeader = BuildBmpFileHeader(layout);
    WriteWhole(file.Get(), fileHeader.data(), BMP_FILE_HEADER_SIZE);
    WriteWhole(file.Get(), headerBlock.Get(), layout.headerBlockSize);
    WriteWhole(file.Get(), pixels.Get(), layout.imageSize);
    // Closing can be where a late write error shows.
    SetLastError(ERROR_SUCCESS);
    if (!file.Close()) {
        ThrowLastError();
    }
}

}  // namespace

int WriteBitmapFile(const OffscreenBitmap& image, const FilePath& path) {
    try {
        WriteImage(image, path);
        return 0;
    } catch (const CException& e) {
        // The file, if any, is closed by now; an older file of the name goes too.
        DeleteFileW(path.c_str());
        return e.code != 0 ? e.code : ERROR_CODE_UNSPECIFIED;
    }
}
