// The one exception type of the program: a system error code, reported with
// the system's own message text.
#pragma once

#include <exception>
#include <windows.h>

#include "foundation/counted_string.h"
#include "foundation/file_path.h"

// The code carried when a call reports failure but leaves no last-error code,
// so that a failure never reads as success (0).
constexpr int ERROR_CODE_UNSPECIFIED = ERROR_GEN_FAILURE;

// The codes of the program's own failures, which no system code says: the
// bit that the system leaves to applications' codes, alone in the high
// word, and the string table entry that says what happened in the low word
// (FormatErrorText gives its text).
constexpr int PROGRAM_ERROR_BIT = 0x20000000;
constexpr int ProgramError(int stringId) {
    return PROGRAM_ERROR_BIT | (stringId & 0xFFFF);
}
constexpr bool IsProgramError(int code) {
    return (static_cast<unsigned>(code) & 0xFFFF0000u) == PROGRAM_ERROR_BIT;
}

class CException : public std::exception {
public:
    explicit CException(int code);
    CException(const CException& other);
    CException& operator=(const CException& other);
    ~CException() override;

    const char* what() const noexcept override;
    CountedString GetMessage() const;
    // Shows the failure in one error box.
    virtual void Report() const;

    int code;

private:
    mutable CountedString whatText;
};

// A failure to write a file, told with the file: the system's text for the
// code, then what was not done (the string table entry leadId, such as "The
// snapshot was not saved to:") and the path, each on lines of their own.
class FileFailure : public CException {
public:
    FileFailure(int code, int leadId, const FilePath& path);
    void Report() const override;

private:
    int leadId;
    FilePath path;
};

// The system's text for a code, or the program's own for a ProgramError.
CountedString FormatErrorText(int code);
void ReportException(const CException& e);
// The error box of every failure the user is told of: stop icon, the
// system's caption, owned by the main window while it exists.
void ShowErrorBox(const CountedString& text);
void ShowErrorBox(const std::wstring& text);

[[noreturn]] void ThrowError(int code);
void ThrowIfError(int code);
void ThrowIfNull(const void* result);
void ThrowIfNull(BOOL result);
void ThrowIfResourceNull(const void* result);

// GetLastError, or the fallback when the failing call left none.
int LastErrorOr(int fallback);

// Throws the last-error code of a call that reported failure, or
// ERROR_CODE_UNSPECIFIED when it left none. Many calls (GDI above all) fail
// without setting one, so callers clear it before the call: a stale code
// from an earlier call is then not reported as theirs.
[[noreturn]] void ThrowLastError();

// A command's boundary: a CException that the command throws is shown in one
// error box, except a cancel by the user (ERROR_CANCELLED), and the program
// goes on.
template <typename Command>
void RunReportingFailure(Command command) {
    try {
        command();
    } catch (const CException& e) {
        if (e.code != ERROR_CANCELLED) {
            ReportException(e);
        }
    }
}
