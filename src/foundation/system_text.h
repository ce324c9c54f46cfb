// The interface's texts are kept in the system code page (the ANSI calls'
// texts); a wide call that takes or gives one converts it here, with that
// code page, as the ANSI calls themselves would.
#pragma once

#include <string>

#include "foundation/counted_string.h"

std::wstring WideFromAnsi(const char* text);
inline std::wstring WideFromAnsi(const CountedString& text) {
    return WideFromAnsi(text.Text());
}
CountedString AnsiFromWide(const wchar_t* text);
