// The one exception type of the program: a system error code, reported with
// the system's own message text.
#pragma once

#include <exception>
#include <windows.h>

#include "foundation/counted_string.h"

// The code carried when a call reports failure but leaves no last-error code,
// so that a failure never reads as success (0).
constexpr int ERROR_CODE_UNSPECIFIED = ERROR_GEN_FAILURE;

class CException : public std::exception {
public:
    explicit CException(int code);
    CException(const CException& other);
    CException& operator=(const CException& other);
    ~CException() override;

    const char* what() const noexcept override;
    CountedString GetMessage() const;

    int code;

private:
    mutable CountedString whatText;
};

CountedString FormatErrorText(int code);
void ReportException(const CException& e);
// The error box of every failure the user is told of: stop icon, the
// system's caption, owned by the main window while it exists.
void ShowErrorBox(const CountedString& text);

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
