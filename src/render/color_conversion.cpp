/*
 * Turns a device colour read from the screen into sRGB or Display P3 through mscms, and words the
 * header line that names the source profile. Convert chooses a profile, takes its transform from
 * TransformFor's cache and falls back first to the sRGB profile, then to the plain device values.
 * TransformFor uses the ColorSystem unchecked, so Convert and CheckProfile create it before they
 * call. A transform that cannot be made is recorded with its reason, which CheckProfile throws and
 * Convert puts into the header line.
 */
#include "render/color_conversion.h"

#include <cstdio>
#include <windows.h>
#include <icm.h>

#include "foundation/errors.h"
#include "foundation/scoped_handles.h"
#include "foundation/string_resources.h"
#include "foundation/system_text.h"
#include "resources/string_ids.h"

namespace {

// The longest source name the header's line shows.
constexpr int MAX_SOURCE_UNITS = 24;

// Gives an empty vector when the file does not open, is larger than 64 MiB or fails to read;
// TransformFor takes empty as failure. A short read leaves just the bytes that arrived.
std::vector<unsigned char> ReadWholeFile(const FilePath& path) {
    std::vector<unsigned char> bytes;
    ScopedFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) return bytes;
    DWORD size = GetFileSize(file.Get(), nullptr);
    if (size == INVALID_FILE_SIZE || size > (64u << 20)) return bytes;
    bytes.resize(size);
    DWORD read = 0;
    if (!::ReadFile(file.Get(), bytes.data(), size, &read, nullptr)) read = 0;
    bytes.resize(read);
    return bytes;
}

// Compares the spelling, ignoring case; two different spellings of one file, such as a short and a
// long name, count as different.
bool SamePath(const FilePath& a, const FilePath& b) {
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// The resource string is itself the printf format. A format that uses fewer than two strings
// ignores the rest, and a result over 511 bytes is cut.
CountedString Formatted(int id, const CountedString& first, const CountedString& second) {
    char text[512];
    std::snprintf(text, sizeof text, LoadResourceString(id).Text(), first.Text(), second.Text());
    return CountedString(text);
}

}  // namespace

// The colour system's functions, from mscms.dll, which stays loaded for the
// rest of the run once a conversion was asked for.
class ColorSystem {
public:
    ColorSystem() : library(LoadLibraryA("mscms.dll")) {
        if (!library.IsValid()) ThrowLastError();
        Find(openProfile, "OpenColorProfileW");
        Find(closeProfile, "CloseColorProfile");
        Find(createTransform, "CreateMultiProfileTransform");
        Find(deleteTransform, "DeleteColorTransform");
        Find(translateColors, "TranslateColors");
        Find(standardProfile, "GetStandardColorSpaceProfileW");
        // This size is in bytes: 260 wide characters make 520.
        DWORD size = sizeof srgbPath;
        // LCS_sRGB, spelt out: the header writes it as a multi-character constant.
        if (!standardProfile(nullptr, 0x73524742, srgbPath, &size)) ThrowLastError();
    }
    ColorSystem(const ColorSystem&) = delete;
    ColorSystem& operator=(const ColorSystem&) = delete;

    FilePath StandardSrgb() const { return srgbPath; }

    // An open profile, or null with the system's code in lastError.
    HPROFILE Open(PROFILE& profile) {
        // Cleared first, so that an error left by an earlier call is not taken for this one's.
        SetLastError(0);
        return openProfile(&profile, PROFILE_READ, FILE_SHARE_READ, OPEN_EXISTING);
    }
    void Close(HPROFILE profile) { closeProfile(profile); }
    // Null on failure. The caller may close both profiles afterwards; the transform is used
    // without them.
    HTRANSFORM Create(HPROFILE from, HPROFILE to) {
        HPROFILE profiles[2] = {from, to};
        DWORD intents[2] = {INTENT_RELATIVE_COLORIMETRIC, INTENT_RELATIVE_COLORIMETRIC};
        SetLastError(0);
        return createTransform(profiles, 2, intents, 2, BEST_MODE, INDEX_DONT_CARE);
    }
    void Delete(HTRANSFORM transform) { deleteTransform(transform); }
    // Converts one colour of 16-bit channels. The output is labelled RGB even when the target
    // profile is XYZ: red, green and blue then carry X, Y and Z.
    bool Translate(HTRANSFORM transform, COLOR& in, COLOR& out) {
        return translateColors(transform, &in, 1, COLOR_RGB, &out, COLOR_RGB) != FALSE;
    }

private:
    // The signature comes from the member passed in, so its declaration must match the DLL's
    // export. A missing function throws, so a constructed ColorSystem has every pointer set.
    template <typename F>
    void Find(F& function, const char* name) {
        function = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(library.Get(), name)));
        if (function == nullptr) ThrowError(LastErrorOr(ERROR_PROC_NOT_FOUND));
    }

    ScopedLibrary library;
    HPROFILE(WINAPI* openProfile)(PPROFILE, DWORD, DWORD, DWORD);
    BOOL(WINAPI* closeProfile)(HPROFILE);
    HTRANSFORM(WINAPI* createTransform)(PHPROFILE, DWORD, PDWORD, DWORD, DWORD, DWORD);
    BOOL(WINAPI* deleteTransform)(HTRANSFORM);
    BOOL(WINAPI* translateColors)(HTRANSFORM, PCOLOR, DWORD, COLORTYPE, PCOLOR, COLORTYPE);
    BOOL(WINAPI* standardProfile)(PCWSTR, DWORD, PWSTR, PDWORD);
    wchar_t srgbPath[MAX_PATH];
};

// A transform from one profile to a space, or the reason there is none.
struct ColorConversion::Transform {
    // Not owned; it must outlive the transform, whose destructor calls it.
    ColorSystem* system = nullptr;
    HTRANSFORM handle = nullptr;
    // The system's error code when handle is null, otherwise 0.
    int failure = 0;
    CountedString source;
    ~Transform() {
        if (handle != nullptr) system->Delete(handle);
    }
};

ColorConversion::ColorConversion() : converted(false), lastDevice(0), lastSpace(0) {}

// The transforms, declared after the library, go before it.
ColorConversion::~ColorConversion() {}

// The ColorSystem stays loaded. References obtained from TransformFor end here, and clearing
// converted keeps Convert from returning its old value.
void ColorConversion::DisplaysChanged() {
    transforms.clear();
    monitorProfiles.clear();
    converted = false;
}

// Failures are cached like successes, so a bad profile is not tried again until DisplaysChanged.
// The map holds pointers, so a returned reference survives later insertions.
const ColorConversion::Transform& ColorConversion::TransformFor(const FilePath& profile, int space) {
    auto& slot = transforms[std::make_pair(profile, space)];
    if (slot) return *slot;
    slot.reset(new Transform);
    Transform& t = *slot;
    t.system = system.get();
    const std::vector<unsigned char> bytes = ReadWholeFile(profile);
    const ProfileFacts facts = ReadProfileFacts(bytes);
    // A file that cannot be used is named as it was chosen, by its name.
    const FilePath file = PathFileTitle(profile) + L"." + PathExtension(profile);
    // wchar_t is 16 bits wide on Windows, so the units copy one to one here and back again below.
    std::u16string name(file.begin(), file.end());
    if (facts.rgbDisplay && !facts.description.empty()) name = facts.description;
    const std::u16string fitted = FitSourceName(name, MAX_SOURCE_UNITS);
    const std::wstring shortName(fitted.begin(), fitted.end());
    t.source = AnsiFromWide(shortName.c_str());
    // The name is already set at this point, so a failed transform can still be named in the
    // header line.
    if (bytes.empty()) {
        t.failure = LastErrorOr(ERROR_FILE_NOT_FOUND);
        return t;
    }
    if (!facts.rgbDisplay) {
        t.failure = ERROR_INVALID_PROFILE;
        return t;
    }
    // The size counts bytes with the terminating null: a path of 10 characters gives 22.
    PROFILE from = {PROFILE_FILENAME, const_cast<wchar_t*>(profile.c_str()),
                    static_cast<DWORD>((profile.size() + 1) * sizeof(wchar_t))};
    // Display P3 is reached through the connection space's XYZ.
    std::vector<unsigned char> passThrough;
    // PROFILE only points at its data, so srgb and passThrough have to live until the opens below
    // are done.
    const FilePath srgb = system->StandardSrgb();
    PROFILE to = {PROFILE_FILENAME, const_cast<wchar_t*>(srgb.c_str()),
                  static_cast<DWORD>((srgb.size() + 1) * sizeof(wchar_t))};
    if (space == SPACE_DISPLAY_P3) {
        passThrough = XyzPassThroughProfile();
        to = PROFILE{PROFILE_MEMBUFFER, passThrough.data(), static_cast<DWORD>(passThrough.size())};
    }
    HPROFILE source = system->Open(from);
    if (source == nullptr) {
        t.failure = LastErrorOr(ERROR_INVALID_PROFILE);
        return t;
    }
    HPROFILE target = system->Open(to);
    if (target == nullptr) {
        t.failure = LastErrorOr(ERROR_INVALID_PROFILE);
        system->Close(source);
        return t;
    }
    t.handle = system->Create(source, target);
    if (t.handle == nullptr) t.failure = LastErrorOr(ERROR_INVALID_PROFILE);
    system->Close(target);
    system->Close(source);
    return t;
}

// An empty path means that no profile was found; that answer is cached too. A pixel off every
// monitor takes the nearest one.
FilePath ColorConversion::MonitorProfile(PixelPoint pixel) {
    POINT p = {pixel.x, pixel.y};
    HMONITOR monitor = MonitorFromPoint(p, MONITOR_DEFAULTTONEAREST);
    auto found = monitorProfiles.find(monitor);
    if (found != monitorProfiles.end()) return found->second;
    FilePath path;
    MONITORINFOEXW info = {};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info)) {
        ScopedCreatedDC dc(CreateDCW(L"DISPLAY", info.szDevice, nullptr, nullptr));
        wchar_t buffer[MAX_PATH];
        // Counted in characters here, unlike the byte size in ColorSystem's constructor.
        DWORD size = MAX_PATH;
        if (dc.IsValid() && GetICMProfileW(dc.Get(), &size, buffer)) path = buffer;
    }
    monitorProfiles[monitor] = path;
    return path;
}

// Colours shown as displayed need no transform, so the file is then tested against sRGB. The
// transform made here is reused by Convert.
void ColorConversion::CheckProfile(const FilePath& file, int space) {
    if (!system) system.reset(new ColorSystem);
    const Transform& t = TransformFor(file, space == SPACE_AS_DISPLAYED ? SPACE_SRGB : space);
    if (t.handle == nullptr) throw FileFailure(t.failure, STR_PROFILE_NOT_USABLE, file);
}

// The reference is to a member that the next call overwrites.
const SpaceValue& ColorConversion::Convert(Color device, PixelPoint pixel, int space, const FilePath& chosenProfile) {
    device &= 0xFFFFFF;
    if (space == SPACE_AS_DISPLAYED) {
        value = ValueOfDevice(device);
        sourceLine.Clear();
        // Without this, going back to the earlier space with the same colour would match the last
        // inputs and return the device value just stored.
        converted = false;
        return value;
    }
    if (!system) system.reset(new ColorSystem);
    const FilePath systemProfile = MonitorProfile(pixel);
    const FilePath profile = ChooseMonitorProfile(chosenProfile, systemProfile);
    // The pixel is not compared, only the profile it leads to: a move to a monitor with another
    // profile converts again even if the colour is equal.
    if (converted && device == lastDevice && space == lastSpace && profile == lastProfile) return value;
    const FilePath srgb = system->StandardSrgb();
    const Transform* t = &TransformFor(profile.empty() ? srgb : profile, space);
    if (profile.empty() || SamePath(profile, srgb)) {
        sourceLine = Formatted(STR_SPACE_NO_PROFILE, ColorSpaceName(space), CountedString());
    } else if (t->handle == nullptr) {
        // Worded before t changes, so the line names the profile that failed and not sRGB.
        sourceLine = Formatted(STR_SPACE_UNUSABLE, ColorSpaceName(space), t->source);
        t = &TransformFor(srgb, space);
    } else {
        sourceLine = Formatted(STR_SPACE_FROM, ColorSpaceName(space), t->source);
    }
    COLOR in = {};
    // Multiplying by 257 spreads 8 bits over the full 16: 255 becomes 65535 and 128 becomes 32896.
    in.rgb.red = static_cast<WORD>(RedOf(device) * 257);
    in.rgb.green = static_cast<WORD>(GreenOf(device) * 257);
    in.rgb.blue = static_cast<WORD>(BlueOf(device) * 257);
    COLOR out = {};
    if (t->handle == nullptr || !system->Translate(t->handle, in, out)) {
        // Not even sRGB's own profile converts: the device values, said so.
        value = ValueOfDevice(device);
        sourceLine = Formatted(STR_SPACE_UNUSABLE, ColorSpaceName(space), t->source);
    } else if (space == SPACE_DISPLAY_P3) {
        // The words hold XYZ here, scaled so that 65535 is 1.0; the step to P3 channels is done in
        // our own code.
        const double xyz[3] = {out.rgb.red / 65535.0, out.rgb.green / 65535.0, out.rgb.blue / 65535.0};
        double p3[3];
        DisplayP3FromXyzD50(xyz, p3);
        value = ValueFromChannels(p3);
    } else {
        const unsigned short words[3] = {out.rgb.red, out.rgb.green, out.rgb.blue};
        value = ValueFromWords(words);
    }
    // Set after a failed translation too, so the same input is not tried again on each call.
    converted = true;
    lastDevice = device;
    lastSpace = space;
    lastProfile = profile;
    return value;
}
