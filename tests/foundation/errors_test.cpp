/*
 * Checks how Windows error codes become text, exceptions and a message box. Codes go through
 * FormatErrorText and are compared with a separate system lookup or with fixed strings; the throw
 * helpers run through ThrownCode, which turns the outcome into a number a table can hold. The
 * message box tests need a second path, since ReportException blocks until its box closes: a timer
 * set beforehand fires inside that wait, reads the box into the shared seenBox and presses OK. The
 * main window is process-wide state, so these tests set it before reporting and clear it
 * afterwards.
 */
#include <gtest/gtest.h>

#include <climits>
#include <exception>
#include <functional>
#include <string>
#include <vector>
#include <windows.h>

#include "foundation/app_handles.h"
#include "foundation/errors.h"
#include "resources/string_ids.h"
#include "test_support.h"

namespace {

// The system's text for a code, asked for in a fixed buffer rather than the
// allocated one that FormatErrorText uses.
std::string SystemText(DWORD code) {
    char text[1024];
    // The returned length leaves out the closing null and is 0 on failure, so a failed lookup
    // gives an empty string.
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                             MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), text, sizeof text, nullptr);
    return std::string(text, n);
}

// Stands for "no exception" in the same int as the error codes, so no case that goes through
// ThrownCode may expect INT_MIN as a real code.
constexpr int NOTHING_THROWN = INT_MIN;

// Runs the callable and returns the code of the CException it throws, or NOTHING_THROWN. An
// exception of another type is not caught here and fails the test through the framework.
template <typename Throwing>
int ThrownCode(Throwing throwing) {
    try {
        throwing();
    } catch (const CException& e) {
        return e.code;
    }
    return NOTHING_THROWN;
}

TEST(ErrorText, SystemTextWithItsLineBreak) {
    for (DWORD code : {DWORD{ERROR_FILE_NOT_FOUND}, DWORD{ERROR_ACCESS_DENIED}, DWORD{ERROR_OUTOFMEMORY},
                       DWORD{ERROR_RESOURCE_NAME_NOT_FOUND}}) {
        std::string text = FormatErrorText(static_cast<int>(code)).Text();
        std::string expected = SystemText(code);
        // Without this check a failed lookup on both sides would compare two empty strings and
        // pass.
        ASSERT_GT(expected.size(), 2u) << code;
        EXPECT_EQ(expected, text) << code;
        EXPECT_EQ("\r\n", text.substr(text.size() - 2)) << code;
    }
}

// The program's own codes give their string table entry; a code with more
// bits of the high word set is none of them.
TEST(ErrorText, ProgramCodesGiveTheirOwnText) {
    EXPECT_STREQ("The clipboard is in use by another program; nothing was copied.",
                 FormatErrorText(ProgramError(STR_CLIPBOARD_IN_USE)).Text());
    EXPECT_TRUE(IsProgramError(ProgramError(STR_OPTIONS_FOLDER_IS_A_FILE)));
    // The smallest int is written as a subtraction because 2147483648 does not fit an int literal.
    // The fourth value carries a genuine string id, so the low bits alone must not be enough to
    // pass.
    for (int code : {-1, 0x7FFFFFFF, -2147483647 - 1, 0x30000000 | STR_CLIPBOARD_IN_USE, int{ERROR_ACCESS_DENIED}}) {
        EXPECT_FALSE(IsProgramError(code)) << code;
    }
}

TEST(ErrorText, UnknownCodesInSignedDecimal) {
    EXPECT_STREQ("Unknown error (-1)", FormatErrorText(-1).Text());
    EXPECT_STREQ("Unknown error (2147483647)", FormatErrorText(0x7FFFFFFF).Text());
    EXPECT_STREQ("Unknown error (-2147483648)", FormatErrorText(-2147483647 - 1).Text());
}

TEST(ThrowHelpers, FallbackCodesOnlyWithoutALastError) {
    int dummy = 0;
    // std::function gives the lambdas one common type, so those that capture dummy can share the
    // table with those that capture nothing.
    const struct {
        const char* name;
        DWORD lastError;
        std::function<void()> call;
        int code;
    } cases[] = {
        {"null pointer, no last error", 0, [] { ThrowIfNull(static_cast<const void*>(nullptr)); }, ERROR_OUTOFMEMORY},
        {"FALSE, no last error", 0, [] { ThrowIfNull(FALSE); }, ERROR_OUTOFMEMORY},
        {"null resource, no last error", 0, [] { ThrowIfResourceNull(nullptr); }, ERROR_RESOURCE_NAME_NOT_FOUND},
        {"null pointer, last error set", ERROR_ACCESS_DENIED, [] { ThrowIfNull(static_cast<const void*>(nullptr)); },
         ERROR_ACCESS_DENIED},
        {"FALSE, last error set", ERROR_INVALID_HANDLE, [] { ThrowIfNull(FALSE); }, ERROR_INVALID_HANDLE},
        {"null resource, last error set", ERROR_RESOURCE_TYPE_NOT_FOUND, [] { ThrowIfResourceNull(nullptr); },
         ERROR_RESOURCE_TYPE_NOT_FOUND},
        // Success throws nothing, whatever the last error says.
        {"pointer", ERROR_ACCESS_DENIED, [&dummy] { ThrowIfNull(&dummy); }, NOTHING_THROWN},
        {"TRUE", ERROR_ACCESS_DENIED, [] { ThrowIfNull(TRUE); }, NOTHING_THROWN},
        {"resource", ERROR_ACCESS_DENIED, [&dummy] { ThrowIfResourceNull(&dummy); }, NOTHING_THROWN},
        {"error code 0", ERROR_ACCESS_DENIED, [] { ThrowIfError(0); }, NOTHING_THROWN},
        {"error code -1", 0, [] { ThrowIfError(-1); }, -1},
        {"error code 1223", 0, [] { ThrowIfError(ERROR_CANCELLED); }, ERROR_CANCELLED},
        {"ThrowError 1814", 0, [] { ThrowError(ERROR_RESOURCE_NAME_NOT_FOUND); }, ERROR_RESOURCE_NAME_NOT_FOUND},
    };
    for (const auto& c : cases) {
        // Has to come right before the call: the helpers read the thread's last error, and other
        // API calls in between, or the previous case, could leave another value there.
        SetLastError(c.lastError);
        EXPECT_EQ(c.code, ThrownCode(c.call)) << c.name;
    }
}

TEST(ThrowHelpers, AFailedResourceLoadCarriesTheSystemsCode) {
    SetLastError(0);
    HICON missing = LoadIconA(GetAppInstance(), MAKEINTRESOURCEA(999));
    // Read at once, before the assertion, since any later API call may overwrite it. The expected
    // code below depends on it: a nonzero value must be carried as it is, and 0 must turn into the
    // fallback code.
    DWORD lastError = GetLastError();
    ASSERT_EQ(nullptr, missing);
    int code = ThrownCode([missing] { ThrowIfResourceNull(missing); });
    EXPECT_EQ(lastError != 0 ? static_cast<int>(lastError) : ERROR_RESOURCE_NAME_NOT_FOUND, code);
    EXPECT_NE(0, code);
}

TEST(Exception, CaughtAsStdExceptionWithTheSystemText) {
    try {
        ThrowError(ERROR_FILE_NOT_FOUND);
        // FAIL records the failure and returns from the test; it does not throw, so the handler
        // below is not entered by it.
        FAIL() << "nothing thrown";
    } catch (const std::exception& e) {
        EXPECT_EQ(SystemText(ERROR_FILE_NOT_FOUND), e.what());
    }
}

TEST(Exception, CopiesKeepCodeAndTextAndWhatStaysValid) {
    CException original(-1);
    const char* text = original.what();
    // Other messages built in between must not disturb the kept text.
    CException other(ERROR_FILE_NOT_FOUND);
    other.what();
    FormatErrorText(ERROR_ACCESS_DENIED);
    EXPECT_STREQ("Unknown error (-1)", text);
    // Compares the two addresses, not the characters: a second what() must hand out the same
    // buffer, or pointers kept by callers would go stale.
    EXPECT_EQ(text, original.what());

    CException copy(original);
    EXPECT_EQ(-1, copy.code);
    EXPECT_STREQ("Unknown error (-1)", copy.what());
    // Different addresses show that the copy keeps text of its own and does not point into the
    // original.
    EXPECT_NE(text, copy.what());

    std::vector<CException> copies;
    {
        // The text is built by what() before the copying, and source is gone at the closing brace.
        // A copy that merely shared its pointer would then read freed memory. The vector covers
        // copy construction, and the assignment covers a target that already holds the text for
        // -1.
        CException source(ERROR_OUTOFMEMORY);
        source.what();
        copies.push_back(source);
        copy = source;
    }
    EXPECT_EQ(ERROR_OUTOFMEMORY, copies[0].code);
    EXPECT_EQ(SystemText(ERROR_OUTOFMEMORY), copies[0].what());
    EXPECT_EQ(ERROR_OUTOFMEMORY, copy.code);
    EXPECT_EQ(SystemText(ERROR_OUTOFMEMORY), copy.what());
    EXPECT_STREQ(copy.what(), copy.GetMessage().Text());
}

// What the timer found of the error box while ReportException waited in it.
struct SeenBox {
    bool found = false;
    std::string text;
    std::string caption;
    HWND owner = nullptr;
    bool stopIcon = false;
    bool okButton = false;
};

// Global because a timer procedure gets no pointer from its caller; ReportWhileWatching resets it
// before each box.
SeenBox seenBox;
DWORD boxDeadline = 0;

// Stores the first visible dialog of the thread through the pointer in result and returns FALSE to
// end the enumeration. "#32770" is the window class the system gives to dialog boxes, message
// boxes included. If none matches, the caller's handle stays null.
BOOL CALLBACK FindBoxOfThisThread(HWND window, LPARAM result) {
    char className[64];
    GetClassNameA(window, className, sizeof className);
    if (IsWindowVisible(window) && std::string(className) == "#32770") {
        *reinterpret_cast<HWND*>(result) = window;
        return FALSE;
    }
    return TRUE;
}

// Sorts the box's children by class: a static control holds either the icon or the message, and
// the button counts only if its id is IDOK. Returning TRUE keeps the enumeration going through the
// remaining controls.
BOOL CALLBACK ReadBoxControl(HWND control, LPARAM) {
    char className[64];
    GetClassNameA(control, className, sizeof className);
    std::string kind(className);
    char text[1024];
    GetWindowTextA(control, text, sizeof text);
    if (kind == "Static") {
        // The static's kind is a number in the low style bits, not a flag, so it has to be masked
        // out and compared whole.
        if ((GetWindowLongA(control, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
            HICON icon = reinterpret_cast<HICON>(SendMessageA(control, STM_GETICON, 0, 0));
            // System icons loaded with a null instance are shared, so loading the same one again
            // gives the same handle and comparing handles is enough.
            seenBox.stopIcon = icon != nullptr && icon == LoadIconA(nullptr, IDI_HAND);
        } else if (text[0] != 0) {
            seenBox.text = text;
        }
    } else if (kind == "Button" && GetDlgCtrlID(control) == IDOK) {
        seenBox.okButton = true;
    }
    return TRUE;
}

// Runs inside the message box's own modal loop: reads the box and closes it,
// or, past the deadline, closes whatever this thread shows so the test ends.
void CALLBACK InspectErrorBox(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindBoxOfThisThread, reinterpret_cast<LPARAM>(&box));
    if (box != nullptr) {
        seenBox.found = true;
        char caption[256];
        GetWindowTextA(box, caption, sizeof caption);
        seenBox.caption = caption;
        seenBox.owner = GetWindow(box, GW_OWNER);
        EnumChildWindows(box, ReadBoxControl, 0);
        // Stopped before the box is told to close, so that no further tick reads it again.
        KillTimer(nullptr, timer);
        // Posted, not sent, so the box handles its OK only after this procedure has returned to
        // the modal loop.
        PostMessageA(box, WM_COMMAND, IDOK, 0);
    } else if (GetTickCount() > boxDeadline) {
        KillTimer(nullptr, timer);
    }
}

// Shows the box for e and returns what the timer saw. The timer must be running before
// ReportException, which does not return while the box is open. With no window, SetTimer picks the
// id itself and passes it to the procedure, which uses it to stop the timer.
SeenBox ReportWhileWatching(const CException& e) {
    seenBox = SeenBox();
    boxDeadline = GetTickCount() + 10000;
    SetTimer(nullptr, 0, 50, InspectErrorBox);
    ReportException(e);
    return seenBox;
}

TEST(ReportException, ShowsTheTextInAStopBoxWithTheDefaultCaption) {
    SetMainWindow(nullptr);
    SeenBox box = ReportWhileWatching(CException(-1));
    ASSERT_TRUE(box.found);
    EXPECT_EQ("Unknown error (-1)", box.text);
    EXPECT_EQ("Error", box.caption);
    EXPECT_EQ(nullptr, box.owner);
    EXPECT_TRUE(box.stopIcon);
    EXPECT_TRUE(box.okButton);
}

// Each box takes Wine about two seconds to close on this display,
// so the system text and the owner are checked on one box.
TEST(ReportException, SystemTextOwnedByTheMainWindowOnceItExists) {
    // Created without WS_VISIBLE, so it serves as owner without appearing on screen.
    HWND window = CreateWindowExA(0, "STATIC", "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, window);
    SetMainWindow(window);
    SeenBox box = ReportWhileWatching(CException(ERROR_FILE_NOT_FOUND));
    // Cleared before the window is destroyed and before any assertion can leave the test, so no
    // later test reports to a dead handle.
    SetMainWindow(nullptr);
    DestroyWindow(window);
    ASSERT_TRUE(box.found);
    EXPECT_EQ(window, box.owner);
    std::string expected = SystemText(ERROR_FILE_NOT_FOUND);
    // The static control may show the text without its closing line break.
    EXPECT_EQ(expected.substr(0, expected.find_last_not_of("\r\n") + 1),
              box.text.substr(0, box.text.find_last_not_of("\r\n") + 1));
    // Two empty texts would pass the comparison above, because npos + 1 is 0 and both cuts would
    // be empty.
    EXPECT_FALSE(box.text.empty());
}

}  // namespace
