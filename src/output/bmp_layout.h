// The layout of an uncompressed BMP file. No Win32 call.
#pragma once
