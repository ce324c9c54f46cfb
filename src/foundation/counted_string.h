// The program's one text type, for the texts of the interface in the
// system code page (paths are FilePaths, file_path.h). No Win32 call here.
#pragma once

// A heap block of [count byte, capped at 255][characters][NUL] plus the real
// length. Every empty string shares one static buffer; copies are deep and
// blocks are exactly length + 2 bytes, with no spare capacity.
class CountedString {
public:
    CountedString();
    CountedString(const char* text);
    CountedString(const CountedString& other);
    CountedString& operator=(const CountedString& other);
    ~CountedString();

    void Clear();
    CountedString& SetBytes(const char* p, int n);
    CountedString& AppendBytes(const char* p, int n);
    CountedString& Assign(const char* text);
    CountedString& Assign(const CountedString& other);
    CountedString& AssignNumber(int value);
    CountedString& Append(const char* text);
    CountedString& Append(const CountedString& other);
    int Compare(const CountedString& other) const;
    int FindLast(char c) const;
    void Truncate(int n);
    const char* Text() const { return buffer + 1; }
    int Length() const { return length; }

    // The block itself, for callers that check the layout.
    const unsigned char* Block() const { return reinterpret_cast<const unsigned char*>(buffer); }
    bool IsShared() const;

private:
    char* buffer;
    int length;
};

// The block every empty string points to: a count of 0 and a NUL.
extern char EmptyStringBuffer[2];
