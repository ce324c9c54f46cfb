#include "foundation/errors.h"

#include <cstdio>
#include <cstring>

#include "foundation/app_handles.h"

CException::CException(int code) : code(code) {}

CException::CException(const CException& other)
    : std::exception(other), code(other.code), whatText(other.whatText) {}

CException& CException::operator=(const CException& other) {
    std::exception::operator=(other);
    code = other.code;
    whatText = other.whatText;
    return *this;
}

CException::~CException() = default;

const char* CException::what() const noexcept {
    // Built on first use and kept with the object, so the pointer stays valid.
    if (whatText.Length() == 0) {
        whatText = GetMessage();
    }
    return whatText.Text();
}

CountedString CException::GetMessage() const {
    return FormatErrorText(code);
}

CountedString FormatErrorText(int code) {
    char text[1024];
    text[0] = 0;
    char* message = nullptr;
    DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS |
                                      FORMAT_MESSAGE_FROM_SYSTEM,
                                  nullptr, static_cast<DWORD>(code), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                                  reinterpret_cast<char*>(&message), 0, nullptr);
    if (length != 0 && message != nullptr) {
        std::snprintf(text, sizeof text, "%s", message);
    }
    LocalFree(message);
    if (text[0] == 0) {
        std::snprintf(text, sizeof text, "Unknown error (%d)", code);
    }
    return CountedString(text);
}

void ReportException(const CException& e) {
    ShowErrorBox(e.GetMessage());
}

void ShowErrorBox(const CountedString& text) {
    // A destroyed owner would make the box fail to show at all.
    HWND owner = GetMainWindow();
    MessageBoxA(IsWindow(owner) ? owner : nullptr, text.Text(), nullptr, MB_OK | MB_ICONHAND);
}

void ThrowError(int code) {
    throw CException(code);
}

void ThrowIfError(int code) {
    if (code != 0) {
        ThrowError(code);
    }
}

int LastErrorOr(int fallback) {
    DWORD code = GetLastError();
    return code != 0 ? static_cast<int>(code) : fallback;
}

void ThrowLastError() {
    ThrowError(LastErrorOr(ERROR_CODE_UNSPECIFIED));
}

void ThrowIfNull(const void* result) {
    if (result == nullptr) {
        ThrowError(LastErrorOr(ERROR_OUTOFMEMORY));
    }
}

void ThrowIfNull(BOOL result) {
    if (result == 0) {
        ThrowError(LastErrorOr(ERROR_OUTOFMEMORY));
    }
}

void ThrowIfResourceNull(const void* result) {
    if (result == nullptr) {
        ThrowError(LastErrorOr(ERROR_RESOURCE_NAME_NOT_FOUND));
    }
}
