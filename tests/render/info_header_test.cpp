#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/settings.h"
#include "color/color_format.h"
#include "foundation/app_handles.h"
#include "render/info_header.h"
#include "render_fixture.h"
#include "resources/resource_ids.h"

namespace {

// The scene's colour here is red 44, green 188, blue 33.
const POINT SAMPLE_POINT = {300, 700};

struct ExpectedTexts {
    const char* labels[3];
    const char* values[3];
};

void ExpectTexts(const ExpectedTexts& expected, const InfoTexts& shown) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(expected.labels[i], shown.labels[i].Text()) << "label " << i;
        EXPECT_STREQ(expected.values[i], shown.values[i].Text()) << "value " << i;
    }
}

// The settings' format with its kind's own texts, as the Colour Format
// dialog stores a kind chosen from its list.
void ApplySettingsFormat() {
    ValueFormat format = StoredValueFormat();
    ApplyFormat(format);
    StoreValueFormat(format);
}

// The kind that the settings' texts make, as the dialog stores edited texts.
void ClassifySettingsFormat() {
    ValueFormat format = StoredValueFormat();
    ClassifyFormat(format);
    StoreValueFormat(format);
}

std::string ClipboardText() {
    std::string text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const char* chars = static_cast<const char*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

std::string WindowTitle(HWND window) {
    char title[128] = "";
    GetWindowTextA(window, title, sizeof title);
    return title;
}

// The icon as DrawIconEx puts it on the face colour.
std::vector<COLORREF> IconOnFace(int id) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 16, 16);
    ReleaseDC(nullptr, screen);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    RECT all = {0, 0, 16, 16};
    HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    FillRect(dc, &all, face);
    DeleteObject(face);
    DrawIconEx(dc, 0, 0, LoadIconA(GetAppInstance(), MAKEINTRESOURCEA(id)), 16, 16, 0, nullptr, DI_NORMAL);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) pixels.push_back(GetPixel(dc, x, y));
    }
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return pixels;
}

class InfoHeaderTest : public RenderTest {
protected:
    COLORREF Face() const { return GetSysColor(COLOR_BTNFACE); }

    // Pixels of the frame in r that are not the face colour: the band's
    // frame, text or icon.
    int InkIn(const RECT& r) {
        int ink = 0;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                if (DisplayPixel(x, y) != Face()) ++ink;
            }
        }
        return ink;
    }
    int PixelsOtherThan(COLORREF color, const RECT& r) {
        int others = 0;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                if (DisplayPixel(x, y) != color) ++others;
            }
        }
        return others;
    }
    int RightmostInk(const RECT& r) {
        for (int x = r.right - 1; x >= r.left; --x) {
            for (int y = r.top; y < r.bottom; ++y) {
                if (DisplayPixel(x, y) != Face()) return x;
            }
        }
        return -1;
    }

    int LabelWidth(const char* text) {
        Renderer().Frame().UseFont(Renderer().Fonts().Label());
        return Renderer().Frame().TextWidth(text);
    }
    int ValueWidth(const char* text) {
        Renderer().Frame().UseFont(Renderer().Fonts().Value());
        return Renderer().Frame().TextWidth(text);
    }

    // The band of the header as drawn from shown: fill, sunken frame, and
    // each line's label at x 4 and value right-aligned on the value column.
    void ExpectBand(const InfoTexts& shown) {
        const int width = Client().right;
        const int height = Renderer().HeaderHeight();
        const int lineHeight = Renderer().LineHeight();
        const int below = (AppSettings::SHOW_CONTRAST != 0 ? 1 : 0) + (AppSettings::SHOW_COPY_TEXT != 0 ? 1 : 0);
        // At least as high as the icons need.
        ASSERT_EQ(std::max((shown.lineCount + below) * lineHeight + 6, 22), height);
        const int textTop = Renderer().TextTop();
        // The info lines; the copied text's and the contrast line below them
        // are checked by their own tests.
        const int valuesBottom = below > 0 ? textTop + shown.lineCount * lineHeight : height - 3;
        const int right = width - 1;
        const int bottom = height - 3;
        const int valueLeft = LabelWidth(shown.labelSample.Text()) + 8;
        const int valueRight = valueLeft + ValueWidth(shown.valueSample.Text());
        // A text across a whole line may reach past the value column.
        int textEnd = valueRight;
        for (int i = 0; i < shown.lineCount; ++i) {
            if (shown.labels[i].Length() == 0 && shown.values[i].Length() > 0) {
                textEnd = std::max(textEnd, 4 + ValueWidth(shown.values[i].Text()));
            }
        }
        EXPECT_EQ(textEnd + 4 + 38, Renderer().TextRight());

        const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
        const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
        // The frame is whole: no text's background cuts into it.
        EXPECT_EQ(0, PixelsOtherThan(shadow, {0, 0, 1, bottom + 1})) << "left edge";
        EXPECT_EQ(0, PixelsOtherThan(shadow, {0, 0, right, 1})) << "top edge";
        EXPECT_EQ(0, PixelsOtherThan(highlight, {right, 0, right + 1, bottom})) << "right edge";
        EXPECT_EQ(0, PixelsOtherThan(highlight, {1, bottom, right + 1, bottom + 1})) << "bottom edge";
        EXPECT_EQ(0, PixelsOtherThan(Face(), {0, height - 2, width, height})) << "rows below the frame";
        // Nothing between the text and the icons: no text of an earlier draw.
        RECT clear = {textEnd + 1, 1, width - 38, valuesBottom};
        EXPECT_EQ(0, InkIn(clear));

        for (int i = 0; i < shown.lineCount; ++i) {
            SCOPED_TRACE(testing::Message() << "line " << i);
            const int top = textTop + i * lineHeight;
            const int lineBottom = top + lineHeight;
            if (shown.labels[i].Length() == 0 && shown.values[i].Length() > 0) {
                // One text from the labels' left edge, and nothing after it.
                const int textEnd = 4 + ValueWidth(shown.values[i].Text());
                EXPECT_GT(InkIn({4, top, textEnd, lineBottom}), 0);
                EXPECT_EQ(0, InkIn({1, top, 4, lineBottom}));
                EXPECT_EQ(0, InkIn({textEnd, top, width - 38, lineBottom}));
                EXPECT_LE(textEnd + 4 + 38, Renderer().TextRight());
                continue;
            }
            RECT label = {4, top, 4 + LabelWidth(shown.labels[i].Text()), lineBottom};
            RECT value = {valueRight - ValueWidth(shown.values[i].Text()), top, valueRight, lineBottom};
            EXPECT_EQ(shown.labels[i].Length() > 0, InkIn(label) > 0);
            EXPECT_EQ(shown.values[i].Length() > 0, InkIn(value) > 0);
            // An empty line shows nothing of an earlier, longer text, nor of
            // the lines round it.
            if (shown.labels[i].Length() == 0) {
                EXPECT_EQ(0, InkIn({4, top, valueLeft, lineBottom}));
            }
            if (shown.values[i].Length() == 0) {
                EXPECT_EQ(0, InkIn({valueLeft, top, width - 38, lineBottom}));
            }
            if (shown.values[i].Length() > 0) {
                // Right-aligned: every value ends at the column's right edge.
                RECT row = {valueLeft, top, width - 38, lineBottom};
                EXPECT_GE(RightmostInk(row), valueRight - 3);
                EXPECT_LT(RightmostInk(row), valueRight);
            }
        }
        {
            SCOPED_TRACE("labels");
            ExpectLinesApart({4, 1, valueLeft - 4, valuesBottom}, shown, shown.labels);
        }
        {
            SCOPED_TRACE("values");
            ExpectLinesApart({valueLeft, 1, valueRight, valuesBottom}, shown, shown.values);
        }
        EXPECT_TRUE(WindowShowsDisplay({0, 0, width, height}));
    }

    // The rows of r that hold ink, as runs of consecutive rows.
    struct Rows {
        int first;
        int last;
    };
    std::vector<Rows> InkRuns(const RECT& r) {
        std::vector<Rows> runs;
        for (int y = r.top; y < r.bottom; ++y) {
            if (InkIn({r.left, y, r.right, y + 1}) == 0) continue;
            if (!runs.empty() && runs.back().last == y - 1) {
                runs.back().last = y;
            } else {
                runs.push_back({y, y});
            }
        }
        return runs;
    }

    // In one column of the band each of texts (the labels or the values of
    // shown) stands apart, inside its own line,
    // and tall enough to read. The labels and values have no descenders, so
    // a text's ink is as tall as its capitals: 7 rows is the least in which
    // every capital keeps a shape of its own (the 5 x 7 matrix), and an 8
    // point face at 96 DPI has 8.
    // A whole-line text (no label) reaches into both columns: it is checked
    // in either.
    void ExpectLinesApart(const RECT& column, const InfoTexts& shown, const InfoLineTexts& texts) {
        constexpr int LEGIBLE_CAP_HEIGHT = 7;
        const int step = Renderer().LineHeight();
        std::vector<Rows> runs = InkRuns(column);
        size_t run = 0;
        for (int i = 0; i < shown.lineCount; ++i) {
            const CountedString& whole = shown.values[i];
            bool wholeLine = shown.labels[i].Length() == 0 && whole.Length() > 0;
            if (wholeLine ? 4 + ValueWidth(whole.Text()) <= column.left : texts[i].Length() == 0) continue;
            SCOPED_TRACE(testing::Message() << "\"" << (wholeLine ? whole : texts[i]).Text() << "\"");
            ASSERT_LT(run, runs.size()) << "the texts run into each other";
            const int top = Renderer().TextTop() + i * step;
            EXPECT_GE(runs[run].first, top);
            EXPECT_LT(runs[run].last, top + step);
            EXPECT_GE(runs[run].last - runs[run].first + 1, LEGIBLE_CAP_HEIGHT);
            ++run;
        }
        EXPECT_EQ(run, runs.size()) << "ink outside the texts' lines";
    }

    // The 16 x 16 square at (left, 2) shows the icon, or only the face colour.
    void ExpectIcon(int left, int id, bool shown) {
        std::vector<COLORREF> icon = IconOnFace(id);
        // Up to the frame's right edge, which shows through the icon's transparent pixels.
        int visible = std::min(16, static_cast<int>(Client().right) - 1 - left);
        int differences = 0;
        int inIcon = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < visible; ++x) {
                COLORREF expected = shown ? icon[y * 16 + x] : Face();
                if (icon[y * 16 + x] != Face()) ++inIcon;
                if (DisplayPixel(left + x, 2 + y) != expected) ++differences;
            }
        }
        ASSERT_GT(inIcon, 20) << "icon " << id << " draws almost nothing";
        EXPECT_EQ(0, differences) << "icon " << id << " at " << left << (shown ? " missing" : " unexpected");
    }
};

TEST_F(InfoHeaderTest, TextsAndBandForEachFormat) {
    struct Case {
        const char* what;
        std::function<void()> format;
        ExpectedTexts texts;
    };
    using namespace AppSettings;
    const Case cases[] = {
        {"decimal", [] {}, {{"Red:", "Green:", "Blue:"}, {"44", "188", "33"}}},
        {"hexadecimal", [] { HEX = 1; }, {{"Red:", "Green:", "Blue:"}, {"0x2C", "0xBC", "0x21"}}},
        {"HTML",
         [] {
             FORMAT = FORMAT_HTML;
             ApplySettingsFormat();
         },
         {{"HTML:", "", ""}, {"#2CBC21", "", ""}}},
        {"custom",
         [] {
             PREFIX = "(";
             SUFFIX = ")";
         },
         {{"Red:", "Green:", "Blue:"}, {"44", "188", "33"}}},
        {"custom hexadecimal",
         [] {
             HEX = 1;
             SEPARATOR = "/";
         },
         {{"Red:", "Green:", "Blue:"}, {"0x2C", "0xBC", "0x21"}}},
        {"CSS", [] { FORMAT = FORMAT_CSS; }, {{"Red:", "Green:", "Blue:"}, {"44", "188", "33"}}},
        {"HSL", [] { FORMAT = FORMAT_HSL; }, {{"Hue:", "Saturation:", "Lightness:"}, {"116", "70%", "43%"}}},
        {"HSV", [] { FORMAT = FORMAT_HSV; }, {{"Hue:", "Saturation:", "Value:"}, {"116", "82%", "74%"}}},
        {"HSV under hexadecimal custom texts",
         [] {
             HEX = 1;
             PREFIX = "(";
             FORMAT = FORMAT_HSV;
         },
         {{"Hue:", "Saturation:", "Value:"}, {"116", "82%", "74%"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The settings and view as the fixture leaves them for each test;
        // the window keeps the header of the case before.
        SetUp();
        // As the Colour Format dialog leaves it.
        c.format();
        if (!IsModelFormat(AppSettings::FORMAT)) ClassifySettingsFormat();
        const InfoTexts& shown = Render(LiveAt(SAMPLE_POINT));
        ExpectTexts(c.texts, shown);
        ExpectBand(shown);
        // The window's own update makes the same texts, and leaves the title
        // alone while the header shows.
        View().UpdateView(UPDATE_INFO, false);
        ExpectTexts(c.texts, View().Texts());
        EXPECT_EQ(PRODUCT_NAME, WindowTitle(Window()));
    }
}

TEST_F(InfoHeaderTest, ContrastLineWithTheReferenceSwatch) {
    using namespace AppSettings;
    SHOW_CONTRAST = 1;
    const int width = Client().right;

    // No reference yet: the hint, from the line's left margin.
    Render(LiveAt(SAMPLE_POINT));
    EXPECT_STREQ("Ctrl+R sets the reference", Texts().contrastText.Text());
    ExpectBand(Texts());
    const int lineHeight = Renderer().LineHeight();
    const int top = 2 + 3 * lineHeight;
    const int bottom = top + lineHeight;
    const int hintWidth = LabelWidth(Texts().contrastText.Text());
    ASSERT_LE(4 + hintWidth, width - 1) << "the hint is cut off";
    EXPECT_GT(InkIn({4, top, 4 + hintWidth, bottom}), 0);
    EXPECT_EQ(0, InkIn({4 + hintWidth, top, width - 1, bottom}));

    // Ctrl+R's command keeps the value shown: against itself 1:1.
    SendMessageA(Window(), WM_COMMAND, CMD_SET_REFERENCE, 0);
    ASSERT_EQ(static_cast<int>(SceneColor(SAMPLE_POINT.x, SAMPLE_POINT.y)), REFERENCE);
    EXPECT_STREQ("1.00:1 Fail", View().Texts().contrastText.Text());

    // Another pixel: the ratio of (88, 188, 34) to (44, 188, 33).
    Render(LiveAt({600, 700}));
    EXPECT_STREQ("1.03:1 Fail", Texts().contrastText.Text());
    // White as the reference: 2.52 against (44, 188, 33).
    REFERENCE = 0xFFFFFF;
    Render(LiveAt(SAMPLE_POINT));
    EXPECT_STREQ("2.52:1 Fail", Texts().contrastText.Text());
    ExpectBand(Texts());

    // The swatch: a square as tall as the line less a row above and below,
    // framed in the text colour, filled with the reference.
    const int side = lineHeight - 2;
    const COLORREF text = GetSysColor(COLOR_BTNTEXT);
    for (int d = 0; d < side; ++d) {
        EXPECT_EQ(text, DisplayPixel(4 + d, top + 1)) << d;
        EXPECT_EQ(text, DisplayPixel(4 + d, top + side)) << d;
        EXPECT_EQ(text, DisplayPixel(4, top + 1 + d)) << d;
        EXPECT_EQ(text, DisplayPixel(3 + side, top + 1 + d)) << d;
    }
    EXPECT_EQ(0, PixelsOtherThan(RGB(255, 255, 255), {5, top + 2, 3 + side, top + side}));
    EXPECT_EQ(0, PixelsOtherThan(Face(), {4, top, 4 + side, top + 1})) << "above the swatch";
    // The ratio right of it, in the line and no further.
    const int textLeft = 4 + side + 4;
    const int textWidth = LabelWidth(Texts().contrastText.Text());
    EXPECT_EQ(0, InkIn({4 + side, top, textLeft, bottom}));
    EXPECT_GT(InkIn({textLeft, top, textLeft + textWidth, bottom}), 0);
    EXPECT_EQ(0, InkIn({textLeft + textWidth, top, width - 1, bottom}));
    EXPECT_TRUE(WindowShowsDisplay({0, 0, width, Renderer().HeaderHeight()}));

    // A text wider than the band (as a large system font would make the
    // hint) stops inside the frame.
    InfoTexts wide = Texts();
    wide.contrastText = "Ctrl+R sets the reference, and a good deal more than fits";
    Renderer().DrawInfoHeader(wide, CurrentInfoOptions(), 0, ToPixelRect(Client()), false);
    Renderer().Present();
    ASSERT_GT(textLeft + LabelWidth(wide.contrastText.Text()), width);
    ExpectBand(wide);

    // Hidden again by the command: three lines, and the picture starts right
    // below them.
    SendMessageA(Window(), WM_COMMAND, CMD_SHOW_CONTRAST, 0);
    EXPECT_EQ(0, SHOW_CONTRAST);
    ExpectBand(View().Texts());
}

// Whatever lines are shown, they follow each other at one step from the top
// with no blank line, one row of margin inside the frame above the first and
// below the last, and each line's ink in the middle of its own line (to a
// row: an odd remainder, a text without ascenders).
TEST_F(InfoHeaderTest, TheLinesStandEvenlyWithEveryCombination) {
    using namespace AppSettings;
    for (int format : {FORMAT_DECIMAL, FORMAT_HTML}) {
        for (int position = 0; position < 2; ++position) {
            for (int contrast = 0; contrast < 6; ++contrast) {
                SCOPED_TRACE(testing::Message() << "format " << format << " position " << position << " contrast "
                                                << contrast % 3 << " copied text " << contrast / 3);
                SetUp();
                SHOW_COPY_TEXT = contrast / 3;
                FORMAT = format;
                ApplySettingsFormat();
                SHOW_POSITION = position;
                // The hint, or the swatch and the ratio.
                SHOW_CONTRAST = contrast % 3 != 0 ? 1 : 0;
                REFERENCE = contrast % 3 == 2 ? 0xFFFFFF : NO_REFERENCE;
                const InfoTexts& shown = Render(LiveAt(SAMPLE_POINT));
                ExpectBand(shown);
                const int lines = shown.lineCount + SHOW_CONTRAST + SHOW_COPY_TEXT;
                EXPECT_EQ((format == FORMAT_HTML ? 1 : 3) + position, shown.lineCount);
                const int step = Renderer().LineHeight();
                const int bottom = Renderer().HeaderHeight() - 3;
                std::vector<Rows> runs = InkRuns({1, 1, Client().right - 1, bottom});
                // The margins inside the frame, above the first line and
                // below the last: one row, or the room the icons need split.
                const int top = Renderer().TextTop();
                const int marginAbove = top - 1;
                const int marginBelow = bottom - (top + lines * step);
                EXPECT_GE(marginAbove, 1);
                EXPECT_LE(std::abs(marginAbove - marginBelow), 1) << marginAbove << " above, " << marginBelow;
                ASSERT_EQ(static_cast<size_t>(lines), runs.size());
                for (int i = 0; i < lines; ++i) {
                    const int above = runs[i].first - (top + i * step);
                    const int below = top + (i + 1) * step - 1 - runs[i].last;
                    EXPECT_GE(above, 0) << "line " << i;
                    EXPECT_GE(below, 0) << "line " << i;
                    EXPECT_LE(std::abs(above - below), 1) << "line " << i << ": " << above << " rows above, " << below
                                                          << " below";
                }
            }
        }
    }
}

// Show Copied Text: below the info lines a swatch of the value, framed in
// the text colour and as tall as the line, and right of it exactly what Copy
// Values puts on the clipboard, in every format and for a kept span; a text
// too long for the band is cut with an ellipsis inside the frame.
TEST_F(InfoHeaderTest, CopiedTextWithTheSwatchInEachFormat) {
    using namespace AppSettings;
    const COLORREF text = GetSysColor(COLOR_BTNTEXT);
    const COLORREF sampled = SceneColor(SAMPLE_POINT.x, SAMPLE_POINT.y);
    const struct {
        int format;
        const char* prefix;
        const char* copied;
    } cases[] = {
        {FORMAT_DECIMAL, "", "44, 188, 33"},
        {FORMAT_HEXADECIMAL, "", "0x2C, 0xBC, 0x21"},
        {FORMAT_HTML, "", "#2CBC21"},
        {FORMAT_CSS, "", "rgb(44, 188, 33)"},
        {FORMAT_HSL, "", "hsl(116, 70%, 43%)"},
        {FORMAT_HSV, "", "hsv(116, 82%, 74%)"},
        // Too long for the 150 pixels of the band.
        {FORMAT_CUSTOM, "colour value (", "colour value (44, 188, 33"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.copied);
        SetUp();
        SHOW_COPY_TEXT = 1;
        FORMAT = c.format;
        ApplySettingsFormat();
        if (c.format == FORMAT_CUSTOM) {
            PREFIX = c.prefix;
            ClassifySettingsFormat();
        }
        const InfoTexts& shown = Render(LiveAt(SAMPLE_POINT));
        EXPECT_STREQ(c.copied, shown.copyText.Text());
        ExpectBand(shown);
        // What the command copies.
        View().UpdateView(UPDATE_INFO, false);
        SendMessageA(Window(), WM_COMMAND, CMD_COPY_VALUES, 0);
        EXPECT_EQ(c.copied, ClipboardText());

        const int step = Renderer().LineHeight();
        const int top = Renderer().TextTop() + shown.lineCount * step;
        const int width = Client().right;
        for (int d = 0; d < step; ++d) {
            ASSERT_EQ(text, DisplayPixel(4 + d, top)) << d;
            ASSERT_EQ(text, DisplayPixel(4 + d, top + step - 1)) << d;
            ASSERT_EQ(text, DisplayPixel(4, top + d)) << d;
            ASSERT_EQ(text, DisplayPixel(3 + step, top + d)) << d;
        }
        EXPECT_EQ(0, PixelsOtherThan(sampled, {5, top + 1, 3 + step, top + step - 1}));
        const int textLeft = 4 + step + 4;
        const int fullWidth = ValueWidth(c.copied);
        EXPECT_EQ(0, InkIn({4 + step, top, textLeft, top + step}));
        EXPECT_GT(InkIn({textLeft, top, width - 2, top + step}), 0);
        if (textLeft + fullWidth <= width - 2) {
            // Whole, and nothing after it.
            EXPECT_EQ(0, InkIn({textLeft + fullWidth, top, width - 1, top + step}));
        } else {
            // Cut: "..." ends inside the frame, the last characters gone.
            EXPECT_LT(RightmostInk({textLeft, top, width - 1, top + step}), width - 2);
            EXPECT_EQ(0, InkIn({width - 2, top, width - 1, top + step}));
            EXPECT_GT(textLeft + fullWidth, width) << "the case is meant to be cut";
        }
    }

    // A kept span: its text, as Copy Values copies it, with the value's swatch.
    SetUp();
    SHOW_COPY_TEXT = 1;
    MAGNIFICATION = 8;
    const int top = Placement().headerHeight;
    Render(PressAt({400, 400}, {10, top + 10}));
    const InfoTexts& span = Render(DragTo({100, top + 30}));
    EXPECT_STREQ("12 x 3", span.copyText.Text());
    ExpectBand(span);
}

TEST_F(InfoHeaderTest, ValuesOfOneLengthHaveOneWidth) {
    // The value column is as wide as one sample value: a wider value of the
    // same length would reach into the labels.
    EXPECT_EQ(ValueWidth("0x11"), ValueWidth("0xDD"));
    EXPECT_EQ(ValueWidth("#111111"), ValueWidth("#DDDDDD"));
    EXPECT_EQ(ValueWidth("111"), ValueWidth("000"));
}

TEST_F(InfoHeaderTest, DragShowsTheSpan) {
    AppSettings::MAGNIFICATION = 8;
    const int top = Placement().headerHeight;
    Render(PressAt({400, 400}, {10, top + 10}));
    const InfoTexts& shown = Render(DragTo({100, top + 30}));
    ExpectTexts({{"H:", "V:", ""}, {"12", "3", ""}}, shown);
    EXPECT_STREQ("H:", shown.labelSample.Text());
    EXPECT_STREQ("00000", shown.valueSample.Text());
    ExpectBand(shown);
}

// The position line below the colour's lines: the band one line taller, its
// frame whole, the text from the labels' left edge, and the picture right
// below the band.
TEST_F(InfoHeaderTest, PositionLineMakesTheBandOneLineTaller) {
    auto expectPositionLine = [&](const InfoTexts& shown, bool span, int threeLines) {
        SCOPED_TRACE(span ? "a span kept" : "a colour");
        ASSERT_EQ(4, shown.lineCount);
        EXPECT_EQ(threeLines + Renderer().LineHeight(), Renderer().HeaderHeight());
        EXPECT_STREQ(span ? "H:" : "Red:", shown.labels[0].Text());
        EXPECT_STREQ(span ? "12" : "44", shown.values[0].Text());
        EXPECT_STREQ("", shown.labels[POSITION_LINE].Text());
        EXPECT_EQ("X: 300  Y: 700  " + std::to_string(AppSettings::MAGNIFICATION) + "x",
                  shown.values[POSITION_LINE].Text());
        ExpectBand(shown);
        // The first picture row is the first row after the band.
        const int headerHeight = Renderer().HeaderHeight();
        const int across = (Client().right + 3) / 4;
        const int down = (Client().bottom - headerHeight + 3) / 4;
        EXPECT_EQ(SceneColor(SAMPLE_POINT.x - across / 2, SAMPLE_POINT.y - down / 2), DisplayPixel(0, headerHeight));
    };
    // The window itself, live at the sample point, and its command.
    ShowLiveInWindow(SAMPLE_POINT);
    const int threeLines = Renderer().HeaderHeight();
    SendMessageA(Window(), WM_COMMAND, CMD_TOGGLE_POSITION, 0);
    ASSERT_EQ(1, AppSettings::SHOW_POSITION);
    expectPositionLine(View().Texts(), false, threeLines);

    // The span of a drag (12 x 4 cells at 4x) in a view frozen at the sample
    // point, kept after the release while the pointer stays.
    const int top = Placement().headerHeight;
    const PixelPoint current = {10 + 11 * 4, top + 10 + 3 * 4};
    Render(PressAt(SAMPLE_POINT, {10, top + 10}));
    Render(DragTo(current));
    const POINT release = OnScreen(current.x, current.y);
    tracking.EndDrag(true, ToPixelPoint(release));
    ASSERT_TRUE(tracking.SpanShown());
    expectPositionLine(Render(Request(true)), true, threeLines);

    // Hidden again, the band is as before.
    SendMessageA(Window(), WM_COMMAND, CMD_TOGGLE_POSITION, 0);
    ASSERT_EQ(0, AppSettings::SHOW_POSITION);
    EXPECT_EQ(threeLines, Renderer().HeaderHeight());
    ExpectBand(View().Texts());
}

TEST_F(InfoHeaderTest, IconsAtTheRightEnd) {
    const int width = Client().right;
    for (int frozen : {0, 1}) {
        for (int webSafe : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "frozen " << frozen << ", WEB_SAFE " << webSafe);
            // A start with Caps Lock off or on.
            tracking = TrackingState(frozen);
            AppSettings::WEB_SAFE = webSafe;
            RenderInfo();
            ExpectIcon(width - 18, IDI_FROZEN, frozen != 0);
            // The globe keeps its place whether the padlock shows or not.
            ExpectIcon(width - 36, IDI_WEBSAFE, webSafe != 0);
            EXPECT_TRUE(WindowShowsDisplay({0, 0, width, Renderer().HeaderHeight()}));
        }
    }
}

TEST_F(InfoHeaderTest, IconsFollowTheTextOnANarrowBand) {
    // A value wider than the band leaves: the icons go right of the text.
    using namespace AppSettings;
    FORMAT = FORMAT_HTML;
    ApplySettingsFormat();
    WEB_SAFE = 1;
    tracking = TrackingState(1);
    const int width = Client().right;
    CountedString prefix("#");
    do {
        prefix.Append("#");
        PREFIX = prefix;
        RenderInfo();
    } while (Renderer().TextRight() <= width + 2);
    const int textRight = Renderer().TextRight();
    ASSERT_LE(textRight, width + 20);
    const int labelWidth = LabelWidth(Texts().labelSample.Text());
    const int valueWidth = ValueWidth(Texts().valueSample.Text());
    EXPECT_GT(labelWidth + valueWidth + 50, width);
    EXPECT_EQ(labelWidth + 8 + valueWidth + 4 + 38, textRight);
    // The padlock is cut off at the band's edge; the globe shows 18 to its left.
    ExpectIcon(textRight - 18, IDI_FROZEN, true);
    ExpectIcon(textRight - 36, IDI_WEBSAFE, true);
    EXPECT_TRUE(WindowShowsDisplay({0, 0, width, Renderer().HeaderHeight()}));
}

// A band drawn for one state and then only where the next one differs holds
// the pixels of the next one drawn whole in a fresh frame, and the window
// shows them: whatever a value, the copied text or the contrast text leaves
// behind is erased, and what reaches into a redrawn box (a neighbour's ink,
// the frame, an icon) is drawn again.
TEST_F(InfoHeaderTest, APartialDrawShowsWhatAWholeDrawShows) {
    using namespace AppSettings;
    struct State {
        POINT at;
        int frozen;
        // Settings of this state alone, and edits of the texts built.
        std::function<void()> settings;
        std::function<void(InfoTexts&)> edit;
    };
    struct Case {
        const char* what;
        std::function<void()> settings;
        State first;
        State next;
    };
    const auto none = [] {};
    const auto same = [](InfoTexts&) {};
    const POINT other = {345, 767};
    const POINT small = {261, 513};
    const auto html = [] {
        FORMAT = FORMAT_HTML;
        ApplySettingsFormat();
    };
    const Case cases[] = {
        {"values of the same lengths", none, {SAMPLE_POINT, 0, none, same}, {other, 0, none, same}},
        {"shorter values", none, {SAMPLE_POINT, 0, none, same}, {small, 0, none, same}},
        {"longer values", none, {small, 0, none, same}, {SAMPLE_POINT, 0, none, same}},
        {"one value wide, then none",
         none,
         {SAMPLE_POINT, 0, none, [](InfoTexts& t) { t.values[1] = "18888"; }},
         {SAMPLE_POINT, 0, none, [](InfoTexts& t) { t.values[1] = ""; }}},
        {"the position line shorter", [] { SHOW_POSITION = 1; }, {SAMPLE_POINT, 0, none, same},
         {small, 0, none, same}},
        {"the position line longer, frozen", [] { SHOW_POSITION = 1; }, {small, 1, none, same},
         {SAMPLE_POINT, 1, none, same}},
        {"a line more", none, {SAMPLE_POINT, 0, none, same}, {other, 0, [] { SHOW_POSITION = 1; }, same}},
        {"a line less", [] { SHOW_POSITION = 1; }, {SAMPLE_POINT, 0, none, same},
         {other, 0, [] { SHOW_POSITION = 0; }, same}},
        {"frozen", none, {SAMPLE_POINT, 0, none, same}, {SAMPLE_POINT, 1, none, same}},
        {"thawed", none, {SAMPLE_POINT, 1, none, same}, {other, 0, none, same}},
        {"the copied text", [] { SHOW_COPY_TEXT = 1; }, {SAMPLE_POINT, 0, none, same}, {small, 0, none, same}},
        {"the copied text cut, one line beside the icons",
         [] {
             SHOW_COPY_TEXT = 1;
             FORMAT = FORMAT_CUSTOM;
             PREFIX = "colour value (";
             ClassifySettingsFormat();
             WEB_SAFE = 1;
         },
         {small, 1, none, same},
         {other, 1, none, same}},
        {"one HTML line and its copied text beside the icons",
         [] {
             FORMAT = FORMAT_HTML;
             ApplySettingsFormat();
             SHOW_COPY_TEXT = 1;
         },
         {SAMPLE_POINT, 1, none, same},
         {other, 1, none, same}},
        {"the contrast line", [] {
             SHOW_CONTRAST = 1;
             REFERENCE = 0xFFFFFF;
         },
         {SAMPLE_POINT, 0, none, same}, {small, 0, none, same}},
        {"the contrast text past the frame",
         [] {
             SHOW_CONTRAST = 1;
             REFERENCE = 0x102030;
         },
         {SAMPLE_POINT, 0, none, same},
         {other, 0, none, [](InfoTexts& t) { t.contrastText = "12.34:1 AAA and a good deal more than fits"; }}},
        {"a reference set", [] { SHOW_CONTRAST = 1; }, {SAMPLE_POINT, 0, none, same},
         {SAMPLE_POINT, 0, [] { REFERENCE = 0xFFFFFF; }, same}},
        {"copied text and contrast, all lines", [] {
             SHOW_COPY_TEXT = 1;
             SHOW_CONTRAST = 1;
             SHOW_POSITION = 1;
             REFERENCE = 0;
         },
         {small, 0, none, same}, {other, 0, none, same}},
        {"web-safe", none, {SAMPLE_POINT, 0, none, same}, {other, 0, [] { WEB_SAFE = 1; }, same}},
        {"web-safe values", [] { WEB_SAFE = 1; }, {SAMPLE_POINT, 1, none, same}, {small, 1, none, same}},
        {"HTML values past the band", [&html] {
             html();
             PREFIX = "#####";
             SHOW_POSITION = 1;
             WEB_SAFE = 1;
         },
         {SAMPLE_POINT, 1, none, same}, {small, 1, none, same}},
    };
    // The texts of an update of renderer at state's point, as the window
    // builds them.
    auto textsOf = [this](ViewRenderer& renderer, const State& state) {
        const ViewPlacement placement = Placement();
        renderer.SetHeaderLines(CurrentHeaderLines(CurrentInfoOptions()));
        renderer.CaptureView(LiveAt(state.at), CurrentViewOptions(), placement);
        const ViewSample& sample = renderer.Sample();
        InfoTexts shown = BuildInfoTexts(InfoSubject{sample.sampledColor, sample.sampledPixel, false, SpanSize(),
                                                     renderer.Vision().Color(sample.sampledColor)},
                                         CurrentInfoOptions());
        state.edit(shown);
        return shown;
    };
    auto draw = [this](ViewRenderer& renderer, const State& state, const InfoTexts& shown) {
        renderer.DrawInfoHeader(shown, CurrentInfoOptions(), state.frozen, ToPixelRect(Client()), false);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.settings();
        c.first.settings();
        draw(Renderer(), c.first, textsOf(Renderer(), c.first));
        Renderer().Present();
        c.next.settings();
        const InfoTexts next = textsOf(Renderer(), c.next);
        draw(Renderer(), c.next, next);
        Renderer().Present();

        ViewRenderer fresh(Window(), Client());
        const InfoTexts whole = textsOf(fresh, c.next);
        draw(fresh, c.next, whole);
        const int height = Renderer().HeaderHeight();
        ASSERT_EQ(height, fresh.HeaderHeight());
        EXPECT_EQ(fresh.TextRight(), Renderer().TextRight());
        int differences = 0;
        std::string first;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < Client().right; ++x) {
                const COLORREF partly = DisplayPixel(x, y);
                const COLORREF wholly = GetPixel(fresh.Frame().Handle(), x, y);
                if (partly != wholly && differences++ == 0) {
                    first = "at " + std::to_string(x) + "," + std::to_string(y) + ": " + ColorText(partly) +
                            " drawn in part, " + ColorText(wholly) + " drawn whole";
                }
            }
        }
        EXPECT_EQ(0, differences) << first;
        EXPECT_TRUE(WindowShowsDisplay({0, 0, Client().right, height}));
    }
}

class HiddenHeaderTest : public RenderTest {
protected:
    static void SetUpTestSuite() {
        BuildWindow([] { AppSettings::HEADER_KIND = HEADER_HIDDEN; });
    }
    std::string Title() { return WindowTitle(Window()); }
};

TEST_F(HiddenHeaderTest, ValuesInTheTitle) {
    using namespace AppSettings;
    struct Case {
        const char* what;
        std::function<void()> format;
        const char* title;
    };
    const Case cases[] = {
        {"decimal", [] { HEX = 0; }, "R: 44, G: 188, B: 33"},
        {"hexadecimal", [] { HEX = 1; }, "R: 0x2C, G: 0xBC, B: 0x21"},
        {"HTML",
         [] {
             FORMAT = FORMAT_HTML;
             ApplySettingsFormat();
         },
         "HTML: #2CBC21"},
    };
    // The window's own updates, live at the sample point, set its title.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.format();
        ClassifySettingsFormat();
        ShowLiveInWindow(SAMPLE_POINT);
        EXPECT_EQ(0, Renderer().HeaderHeight());
        EXPECT_EQ(c.title, Title());
    }
    // The contrast at the end, once there is a reference to measure against.
    SHOW_CONTRAST = 1;
    ShowLiveInWindow(SAMPLE_POINT);
    EXPECT_EQ("HTML: #2CBC21", Title());
    REFERENCE = 0xFFFFFF;
    View().UpdateView(UPDATE_INFO, false);
    EXPECT_EQ("HTML: #2CBC21, 2.52:1 Fail", Title());
    REFERENCE = 0;
    FORMAT = FORMAT_HSL;
    ShowLiveInWindow(SAMPLE_POINT);
    EXPECT_EQ("H: 116, S: 70%, L: 43%, 8.32:1 AAA", Title());
    SHOW_CONTRAST = 0;
    ShowLiveInWindow(SAMPLE_POINT);
    EXPECT_EQ("H: 116, S: 70%, L: 43%", Title());
    FORMAT = FORMAT_HTML;
    ShowLiveInWindow(SAMPLE_POINT);

    // The picture fills the client area from its top row.
    const int across = (Client().right + MAGNIFICATION - 1) / MAGNIFICATION;
    const int down = (Client().bottom + MAGNIFICATION - 1) / MAGNIFICATION;
    EXPECT_EQ(SceneColor(SAMPLE_POINT.x - across / 2, SAMPLE_POINT.y - down / 2), CapturePixel(0, 0));
    EXPECT_EQ(SceneColor(SAMPLE_POINT.x - across / 2, SAMPLE_POINT.y - down / 2), DisplayPixel(0, 0));

    // During a drag the span. The window's own state cannot freeze with
    // Caps Lock off: a frozen state of the test's makes the texts, and the
    // title is made from them as the window makes it.
    Render(PressAt({400, 400}, {10, 10}));
    EXPECT_EQ("H: 24, V: 6", TitleText(Render(DragTo({100, 30}))));

    // The position at the end, after the colour or the span.
    SHOW_POSITION = 1;
    EXPECT_EQ("H: 24, V: 6, X: " + std::to_string(400 - across / 2 + 100 / MAGNIFICATION) + ", Y: " +
                  std::to_string(400 - down / 2 + 30 / MAGNIFICATION) + ", " + std::to_string(MAGNIFICATION) + "x",
              TitleText(Render(Request(true))))
        << "the span's moving end";
    ShowLiveInWindow(SAMPLE_POINT);
    EXPECT_EQ("HTML: #2CBC21, X: 300, Y: 700, " + std::to_string(MAGNIFICATION) + "x", Title());
}

}  // namespace
