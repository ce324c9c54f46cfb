/*
 * Turns failure codes into exceptions, and exceptions into text and error boxes. The throwing
 * helpers take a code from the caller or from GetLastError and end in ThrowError; FormatErrorText
 * later finds the words for that code, and Report shows them. Helpers that read GetLastError must
 * run straight after the failing call, since a call in between can replace its code.
 */
#include "foundation/errors.h"

#include <cstdio>
#include <cstring>

#include "foundation/app_handles.h"
#include "foundation/string_resources.h"
#include "foundation/system_text.h"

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

void CException::Report() const {
    ShowErrorBox(GetMessage());
}

FileFailure::FileFailure(int code, int leadId, const FilePath& path) : CException(code), leadId(leadId), path(path) {}

void FileFailure::Report() const {
    CountedString reason = GetMessage();
    // The system's texts end with a line break of their own.
    while (reason.Length() > 0 &&
           (reason.Text()[reason.Length() - 1] == '\n' || reason.Text()[reason.Length() - 1] == '\r')) {
        reason.Truncate(reason.Length() - 1);
    }
    // Shown as wide text so that the path keeps characters the system code page lacks; only the
    // reason and the lead line are converted.
    ShowErrorBox(WideFromAnsi(reason) + L"\r\n\r\n" + WideFromAnsi(LoadResourceString(leadId)) + L"\r\n" + path);
}

CountedString FormatErrorText(int code) {
    if (IsProgramError(code)) {
        // The low word is the string id: ProgramError(300) is 0x2000012C, and the mask gives 300
        // back.
        return LoadResourceString(code & 0xFFFF);
    }
    char text[1024];
    text[0] = 0;
    char* message = nullptr;
    // The system allocates the text and writes its address into message, hence the cast and the
    // LocalFree below. Inserts are ignored because no arguments are passed for a text that
    // contains placeholders such as %1.
    DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS |
                                      FORMAT_MESSAGE_FROM_SYSTEM,
                                  nullptr, static_cast<DWORD>(code), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                                  reinterpret_cast<char*>(&message), 0, nullptr);
    if (length != 0 && message != nullptr) {
        std::snprintf(text, sizeof text, "%s", message);
    }
    LocalFree(message);
    if (text[0] == 0) {
        // Keeps the box from being blank when the system has no text for the code.
        std::snprintf(text, sizeof text, "Unknown error (%d)", code);
    }
    return CountedString(text);
}

void ReportException(const CException& e) {
    e.Report();
}

namespace {

// A destroyed owner would make the box fail to show at all.
HWND ErrorBoxOwner() {
    HWND owner = GetMainWindow();
    return IsWindow(owner) ? owner : nullptr;
}

}  // namespace

void ShowErrorBox(const CountedString& text) {
    MessageBoxA(ErrorBoxOwner(), text.Text(), nullptr, MB_OK | MB_ICONHAND);
}

void ShowErrorBox(const std::wstring& text) {
    MessageBoxW(ErrorBoxOwner(), text.c_str(), nullptr, MB_OK | MB_ICONHAND);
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

// Tests for null alone, so it does not suit calls such as CreateFile, which report failure with
// INVALID_HANDLE_VALUE.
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
