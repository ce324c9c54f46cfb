// The two dialog templates as the resources hold them: caption, size, font,
// style and every control with its class, id, text, position, size and style;
// and every text of them whole in its control, in the font the dialog gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>
#include <windows.h>

#include "dialogs/color_format_dialog.h"
#include "foundation/app_handles.h"
#include "foundation/string_resources.h"
#include "resources/resource_ids.h"

namespace {

// One control as read from the resource or as a test expects it, so both sides compare field by
// field. Position and size are in dialog units, not pixels, and an id of -1 marks a control that
// no code looks up.
struct ControlTemplate {
    std::string kind;  // window class, in lower case
    int id;
    std::string text;  // "#n" for a resource ordinal
    int x, y, cx, cy;
    DWORD style;
};

// Stays all zero and empty when the resource is not found. Without DS_SETFONT in the style,
// pointSize is 0 and font is empty, because the template then holds neither.
struct DialogTemplate {
    DWORD style;
    std::string caption;
    int cx, cy;
    int pointSize;
    std::string font;
    std::vector<ControlTemplate> controls;
};

// Reads the words of a template: a string or a resource ordinal.
class TemplateReader {
public:
    // The start is kept beside the moving position because alignment is counted from the beginning
    // of the template. The reader neither copies the data nor checks for its end, so the calls
    // must follow the template's layout exactly.
    explicit TemplateReader(const BYTE* start) : start(start), p(start) {}

    WORD Word() {
        WORD w = *reinterpret_cast<const WORD*>(p);
        p += 2;
        return w;
    }
    DWORD Dword() {
        DWORD d = *reinterpret_cast<const DWORD*>(p);
        p += 4;
        return d;
    }
    // Consumes the terminating zero too, leaving the reader on the next field. Each UTF-16 unit is
    // cut to its low byte, which keeps ASCII texts whole.
    std::string Text() {
        std::string text;
        for (WORD w = Word(); w != 0; w = Word()) text += static_cast<char>(w);
        return text;
    }
    std::string TextOrOrdinal() {
        // Looks at the word without moving on: if it is not the ordinal mark, it is already the
        // first character of a string, or the zero that ends an empty one, and Text() must still
        // read it.
        if (*reinterpret_cast<const WORD*>(p) == 0xFFFF) {
            Word();
            return "#" + std::to_string(Word());
        }
        return Text();
    }
    // Moves by 0 to 3 bytes: from offset 50 to 52, while 52 stays.
    void AlignToDword() {
        while ((p - start) % 4 != 0) ++p;
    }
    void Skip(int n) { p += n; }

private:
    const BYTE* start;
    const BYTE* p;
};

// Brings both spellings of a window class to one lower-case name, so a test need not know whether
// the template holds an atom or a string. "#130" is 0x82, two past 0x80, and becomes "static"; an
// ordinal outside the six comes back as it is.
std::string ClassName(const std::string& raw) {
    static const char* const ATOMS[] = {"button", "edit", "static", "listbox", "scrollbar", "combobox"};
    if (!raw.empty() && raw[0] == '#') {
        int atom = std::stoi(raw.substr(1));
        if (atom >= 0x80 && atom <= 0x85) return ATOMS[atom - 0x80];
        return raw;
    }
    std::string lower;
    for (char c : raw) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower;
}

// Reads the fields strictly in the order they are stored; a field of no interest must still be
// read to reach the next. The plain and the extended layout differ in field order and widths, so
// each difference branches on the same flag.
DialogTemplate LoadDialogTemplate(int id) {
    DialogTemplate result = {};
    HRSRC found = FindResourceA(GetAppInstance(), MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5));
    if (found == nullptr) return result;
    const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(GetAppInstance(), found)));
    TemplateReader r(data);
    // An extended template has 0xFFFF as its second word, where a plain one has the upper half of
    // its style. This must be known before the first field is read.
    bool extended = reinterpret_cast<const WORD*>(data)[1] == 0xFFFF;
    int count = 0;
    if (extended) {
        r.Dword();  // version and signature
        r.Dword();  // help id
        r.Dword();  // extended style
        result.style = r.Dword();
    } else {
        result.style = r.Dword();
        r.Dword();  // extended style
    }
    count = r.Word();
    // The dialog's own x and y are passed over; the result keeps its size only.
    r.Word();
    r.Word();
    result.cx = static_cast<short>(r.Word());
    result.cy = static_cast<short>(r.Word());
    r.TextOrOrdinal();  // menu
    r.TextOrOrdinal();  // class
    result.caption = r.Text();
    // The font fields are in the data only when this style bit is set. Reading them without it
    // would swallow the start of the first control.
    if (result.style & DS_SETFONT) {
        result.pointSize = r.Word();
        if (extended) r.Skip(4);  // weight, italic, charset
        result.font = r.Text();
    }
    for (int i = 0; i < count; ++i) {
        // Each control starts on a DWORD boundary, but the strings and creation data before it can
        // end between two. Without this step every later field would be read shifted.
        r.AlignToDword();
        ControlTemplate c = {};
        if (extended) {
            r.Dword();  // help id
            r.Dword();  // extended style
            c.style = r.Dword();
        } else {
            c.style = r.Dword();
            r.Dword();
        }
        c.x = static_cast<short>(r.Word());
        c.y = static_cast<short>(r.Word());
        c.cx = static_cast<short>(r.Word());
        c.cy = static_cast<short>(r.Word());
        // The id is 32 bits wide in the extended layout and 16 in the plain one. The cast through
        // short turns 0xFFFF into -1, so a label's id reads the same from both.
        c.id = extended ? static_cast<int>(r.Dword()) : static_cast<short>(r.Word());
        c.kind = ClassName(r.TextOrOrdinal());
        c.text = r.TextOrOrdinal();
        // The argument is read first, which moves past the count itself; then that many bytes of
        // creation data are skipped.
        r.Skip(r.Word());
        result.controls.push_back(c);
    }
    return result;
}

constexpr DWORD CHILD = WS_CHILD | WS_VISIBLE;
constexpr DWORD DIALOG_STYLE = DS_MODALFRAME | DS_CENTER | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;

void ExpectControls(const std::vector<ControlTemplate>& expected, const std::vector<ControlTemplate>& actual) {
    // Stops this helper before the loop could index past the shorter list. An ASSERT returns only
    // from the function it stands in, so the calling test goes on.
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const ControlTemplate& e = expected[i];
        const ControlTemplate& a = actual[i];
        SCOPED_TRACE("control " + std::to_string(i) + " (" + e.kind + " \"" + e.text + "\")");
        EXPECT_EQ(e.kind, a.kind);
        EXPECT_EQ(e.id, a.id);
        EXPECT_EQ(e.text, a.text);
        EXPECT_EQ(e.x, a.x);
        EXPECT_EQ(e.y, a.y);
        EXPECT_EQ(e.cx, a.cx);
        EXPECT_EQ(e.cy, a.cy);
        EXPECT_EQ(e.style, a.style) << std::hex << "expected 0x" << e.style << ", got 0x" << a.style;
    }
}

TEST(DialogTemplates, AboutBox) {
    DialogTemplate t = LoadDialogTemplate(IDD_ABOUT);
    EXPECT_EQ("About Hueglass %s", t.caption);
    EXPECT_EQ(DIALOG_STYLE, t.style);
    EXPECT_EQ(199, t.cx);
    EXPECT_EQ(117, t.cy);
    EXPECT_EQ(8, t.pointSize);
    EXPECT_EQ("MS Sans Serif", t.font);
    // Ends the test here if controls are absent, since the third one is indexed next.
    ASSERT_EQ(7u, t.controls.size());
    // The maker's notice: the product name, an empty line and two lines.
    const std::string notice = t.controls[2].text;
    // Position 0 means the notice begins with this text. Three line breaks and none at the end
    // make exactly four lines.
    EXPECT_EQ(0u, notice.find("Hueglass\n\n"));
    EXPECT_EQ(3, std::count(notice.begin(), notice.end(), '\n'));
    EXPECT_NE('\n', notice.back());
    // The notice is compared with itself here, so its wording rests on the checks above; its
    // class, id, place and style are still compared with fixed values.
    ExpectControls(
        {
            {"button", IDOK, "OK", 144, 98, 50, 14, CHILD | BS_DEFPUSHBUTTON | WS_TABSTOP},
            {"static", -1, "#" + std::to_string(IDI_HUEGLASS), 5, 5, 0, 0, CHILD | SS_ICON},
            {"static", -1, notice, 44, 5, 135, 32, CHILD | SS_LEFT | WS_GROUP},
            {"static", -1, "Web:", 44, 44, 23, 8, CHILD | SS_LEFT | WS_GROUP},
            {"static", -1, "Email:", 44, 56, 23, 8, CHILD | SS_LEFT | WS_GROUP},
            {"static", IDC_WEB_LINK, "https://hueglass.example.org/", 70, 44, 124, 8, CHILD | SS_LEFT | SS_NOTIFY},
            {"static", IDC_MAIL_LINK, "mailto:hello@hueglass.example.org", 70, 56, 124, 8,
             CHILD | SS_LEFT | SS_NOTIFY},
        },
        t.controls);
}

TEST(DialogTemplates, ColorFormat) {
    DialogTemplate t = LoadDialogTemplate(IDD_COLOR_FORMAT);
    EXPECT_EQ("Color Format", t.caption);
    EXPECT_EQ(DIALOG_STYLE, t.style);
    EXPECT_EQ(144, t.cx);
    EXPECT_EQ(122, t.cy);
    EXPECT_EQ(8, t.pointSize);
    EXPECT_EQ("MS Sans Serif", t.font);
    const DWORD edit = CHILD | ES_LEFT | WS_BORDER | WS_TABSTOP;
    ExpectControls(
        {
            {"button", IDOK, "OK", 32, 103, 50, 14, CHILD | BS_DEFPUSHBUTTON | WS_TABSTOP},
            {"button", IDCANCEL, "Cancel", 89, 103, 50, 14, CHILD | BS_PUSHBUTTON | WS_TABSTOP},
            {"static", -1, "Color Format:", 5, 8, 50, 8, CHILD | SS_LEFT | WS_GROUP},
            {"combobox", IDC_FORMAT_LIST, "", 58, 5, 81, 160, CHILD | CBS_DROPDOWNLIST | WS_TABSTOP},
            {"button", IDC_DECIMAL, "&Decimal", 5, 27, 60, 10, CHILD | BS_AUTORADIOBUTTON},
            {"button", IDC_HEXADECIMAL, "&Hexadecimal", 5, 44, 60, 10, CHILD | BS_AUTORADIOBUTTON},
            {"static", -1, "Prefix:", 68, 28, 40, 8, CHILD | SS_RIGHT | WS_GROUP},
            {"edit", IDC_PREFIX, "", 113, 25, 26, 14, edit},
            {"static", -1, "Separator:", 68, 45, 40, 8, CHILD | SS_RIGHT | WS_GROUP},
            {"edit", IDC_SEPARATOR, "", 113, 42, 26, 14, edit},
            {"static", -1, "Suffix:", 68, 62, 40, 8, CHILD | SS_RIGHT | WS_GROUP},
            {"edit", IDC_SUFFIX, "", 113, 59, 26, 14, edit},
            {"button", -1, "", 5, 74, 134, 22, CHILD | BS_GROUPBOX},
            {"static", IDC_PREVIEW, "xxx", 12, 83, 120, 8, CHILD | SS_CENTER | WS_GROUP},
        },
        t.controls);
}

// A dialog made from a template of the program and never shown.
class MadeDialog {
public:
    // Creates the dialog modeless and without an owner, so the call returns at once and no message
    // loop is needed. The window is null if creation fails, which the tests check before using it.
    explicit MadeDialog(int id)
        : window(CreateDialogParamA(GetAppInstance(), MAKEINTRESOURCEA(id), nullptr, InertProc, 0)) {}
    ~MadeDialog() { DestroyWindow(window); }
    // Two copies would both destroy the same window.
    MadeDialog(const MadeDialog&) = delete;
    MadeDialog& operator=(const MadeDialog&) = delete;

    HWND window;

private:
    // True for WM_INITDIALOG lets the dialog manager set the default focus; false for the rest
    // leaves them to its default handling.
    static INT_PTR CALLBACK InertProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }
};

// Compares the raw window text, so a mnemonic's '&' must be part of the text looked for. The first
// match wins, and null means no child has that text.
HWND ChildWithText(HWND dialog, const std::string& text) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        char buffer[256] = "";
        GetWindowTextA(child, buffer, sizeof buffer);
        if (text == buffer) return child;
    }
    return nullptr;
}

// The text's extent in the control's own font, with '&' taken as the
// mnemonic's mark, as the control draws it: widest line and all lines' height.
SIZE TextExtent(HWND control, const std::string& text) {
    HDC dc = GetDC(control);
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
    RECT r = {0, 0, 0, 0};
    // DT_CALCRECT draws nothing and only grows the rectangle. With neither word breaking nor
    // single-line mode asked for, lines end only at '\n', so "&Decimal" is measured as the one
    // line "Decimal".
    DrawTextA(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_EXPANDTABS);
    // The control's font belongs to the dialog, so it is taken out of the device context before
    // that is released.
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

int AverageCharWidth(HWND control) {
    HDC dc = GetDC(control);
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
    TEXTMETRICA metrics = {};
    // Reports on the font selected at the moment, hence the selection before it.
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return metrics.tmAveCharWidth;
}

// The width a control leaves its text: a label all of it; a radio button what
// is right of its circle and the gap after it; a push button what is inside
// its raised edge and the focus rectangle.
int RoomForText(HWND control) {
    RECT client;
    GetClientRect(control, &client);
    char kind[32] = "";
    GetClassNameA(control, kind, sizeof kind);
    // These low style bits name a button type only for the Button class, so the class name is
    // tested along with them below.
    const DWORD type = static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE)) & BS_TYPEMASK;
    if (lstrcmpiA(kind, "Button") == 0 && type == BS_AUTORADIOBUTTON) {
        // The check mark's width stands for the circle, and half an average character for the gap.
        return client.right - GetSystemMetrics(SM_CXMENUCHECK) - AverageCharWidth(control) / 2;
    }
    if (lstrcmpiA(kind, "Button") == 0) {
        // Two edges' width on either side: with an edge of 2 pixels, a button 75 pixels wide
        // leaves 67 for its text.
        return client.right - 4 * GetSystemMetrics(SM_CXEDGE);
    }
    return client.right;
}

// A child's rectangle in its dialog's client coordinates.
RECT PlacedRect(HWND dialog, HWND child) {
    RECT r;
    GetWindowRect(child, &r);
    // A null source window means screen coordinates. The rectangle is passed as two points, its
    // top left and bottom right corners.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Looks at the style bits alone, not at the class. The labels' SS_LEFT, SS_CENTER and SS_RIGHT are
// 0, 1 and 2 in these bits, so they are not taken for a group box, which is 7.
bool IsGroupBox(HWND control) {
    return (static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE)) & BS_TYPEMASK) == BS_GROUPBOX;
}

// A control grown for its text stays inside the dialog and off the others.
void ExpectPlacedApart(HWND dialog, HWND control) {
    const RECT placed = PlacedRect(dialog, control);
    RECT client;
    GetClientRect(dialog, &client);
    RECT inside;
    IntersectRect(&inside, &placed, &client);
    // The part inside the client area equals the whole rectangle only if nothing sticks out.
    EXPECT_TRUE(EqualRect(&inside, &placed)) << "reaches out of the dialog";
    for (HWND other = GetWindow(dialog, GW_CHILD); other != nullptr; other = GetWindow(other, GW_HWNDNEXT)) {
        // A group box is meant to surround other controls, as the one around the colour preview
        // does, so lying within it is no overlap.
        if (other == control || IsGroupBox(other)) continue;
        const RECT otherRect = PlacedRect(dialog, other);
        RECT common;
        char text[64] = "";
        GetWindowTextA(other, text, sizeof text);
        // Rectangles that merely touch do not intersect, so neighbours may share an edge.
        EXPECT_FALSE(IntersectRect(&common, &placed, &otherRect)) << "overlaps the control \"" << text << "\"";
    }
}

// The template tests compare dialog units; this one measures pixels in dialogs really created,
// where the font the system supplies decides whether a text fits.
TEST(DialogTexts, EveryTextIsWholeInItsControl) {
    struct Case {
        int dialog;
        const char* text;
    };
    const Case cases[] = {
        {IDD_ABOUT, "OK"},
        {IDD_ABOUT, "Hueglass\n\nMade by the Hueglass project.\nFree to use and to share."},
        {IDD_ABOUT, "Web:"},
        {IDD_ABOUT, "Email:"},
        {IDD_ABOUT, "https://hueglass.example.org/"},
        {IDD_ABOUT, "mailto:hello@hueglass.example.org"},
        {IDD_COLOR_FORMAT, "OK"},
        {IDD_COLOR_FORMAT, "Cancel"},
        {IDD_COLOR_FORMAT, "Color Format:"},
        {IDD_COLOR_FORMAT, "&Decimal"},
        {IDD_COLOR_FORMAT, "&Hexadecimal"},
        {IDD_COLOR_FORMAT, "Prefix:"},
        {IDD_COLOR_FORMAT, "Separator:"},
        {IDD_COLOR_FORMAT, "Suffix:"},
        {IDD_REFERENCE_COLOR, "Color, as #rrggbb, rgb(), hsl(), oklch(), lab(), a name...:"},
        {IDD_REFERENCE_COLOR, "OK"},
        {IDD_REFERENCE_COLOR, "Cancel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dialog " << c.dialog << ", \"" << c.text << "\"");
        // Every case gets a fresh dialog, destroyed at the end of its turn, so no case depends on
        // another.
        MadeDialog dialog(c.dialog);
        ASSERT_NE(nullptr, dialog.window);
        HWND control = ChildWithText(dialog.window, c.text);
        ASSERT_NE(nullptr, control);
        const SIZE need = TextExtent(control, c.text);
        RECT client;
        GetClientRect(control, &client);
        EXPECT_LE(need.cx, RoomForText(control)) << "wide";
        // Height matters most for the notice, whose four lines must all fit in one label.
        EXPECT_LE(need.cy, client.bottom) << "high";
        ExpectPlacedApart(dialog.window, control);
    }
}

}  // namespace

namespace {

// The format list: every name fits the closed box beside its drop button, and
// the dropped list holds all thirteen without a scroll bar.
TEST(DialogTexts, EveryFormatNameFitsTheFormatList) {
    MadeDialog dialog(IDD_COLOR_FORMAT);
    ASSERT_NE(nullptr, dialog.window);
    HWND list = GetDlgItem(dialog.window, IDC_FORMAT_LIST);
    ASSERT_NE(nullptr, list);
    // The dialog's procedure adds nothing, so the test fills the list itself from the string
    // resources.
    for (int id : FORMAT_NAME_IDS) {
        // The temporary string lives until the end of this statement, and SendMessageA returns
        // only once the list has handled it, so the pointer stays valid.
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LoadResourceString(id).Text()));
    }
    RECT client;
    GetClientRect(list, &client);
    for (int id : FORMAT_NAME_IDS) {
        const CountedString name = LoadResourceString(id);
        // The drop button is taken to be as wide as a vertical scroll bar. With a client width of
        // 120 and a bar of 17, a name may be at most 99 pixels wide.
        EXPECT_LE(TextExtent(list, name.Text()).cx, client.right - GetSystemMetrics(SM_CXVSCROLL) - 4) << name.Text();
    }
    RECT dropped;
    SendMessageA(list, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    const int itemHeight = static_cast<int>(SendMessageA(list, CB_GETITEMHEIGHT, 0, 0));
    // An index of -1 asks for the height of the closed selection field instead of a list item.
    const int fieldHeight = static_cast<int>(SendMessageA(list, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
    // The dropped rectangle covers the closed field and the list together, so both are counted.
    // With items of 13 pixels and a field of 15, thirteen names need 15 + 13 * 13 = 184 pixels.
    EXPECT_GE(dropped.bottom - dropped.top, fieldHeight + FORMAT_COUNT * itemHeight)
        << "item height " << itemHeight << ", field height " << fieldHeight;
}

}  // namespace
