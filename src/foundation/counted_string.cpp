/*
 * Builds, joins and compares byte strings, each in its own heap block or, when empty, in one
 * shared static buffer. Assignments and truncation go through SetBytes and appends through
 * AppendBytes, which both fill a new block before they release the old one. The constructors point
 * buffer at the shared block first, because Clear deletes whatever else it finds there.
 */
#include "foundation/counted_string.h"

#include <cstdio>
#include <cstring>

char EmptyStringBuffer[2] = {0, 0};

namespace {

// A length of 300 is stored as 255, so the real length has to come from the length member.
unsigned char CountByte(int n) {
    return static_cast<unsigned char>(n > 255 ? 255 : n);
}

// For n = 3 this allocates 5 bytes: the count at 0, the characters at 1 to 3, which the caller
// must fill, and the NUL at 4.
char* NewBlock(int n) {
    char* block = new char[n + 2];
    block[0] = static_cast<char>(CountByte(n));
    block[n + 1] = 0;
    return block;
}

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

CountedString::CountedString() : buffer(EmptyStringBuffer), length(0) {}

CountedString::CountedString(const char* text) : buffer(EmptyStringBuffer), length(0) {
    Assign(text);
}

CountedString::CountedString(const CountedString& other) : buffer(EmptyStringBuffer), length(0) {
    SetBytes(other.Text(), other.Length());
}

CountedString& CountedString::operator=(const CountedString& other) {
    return Assign(other);
}

CountedString::~CountedString() {
    Clear();
}

bool CountedString::IsShared() const {
    return buffer == EmptyStringBuffer;
}

void CountedString::Clear() {
    if (buffer != EmptyStringBuffer) {
        delete[] buffer;
    }
    buffer = EmptyStringBuffer;
    length = 0;
}

CountedString& CountedString::SetBytes(const char* p, int n) {
    if (p == nullptr || n <= 0) {
        Clear();
        return *this;
    }
    // Filled before the old block goes, so p may point into this string's
    // own characters (s.SetBytes(s.Text() + 1, 2)) without reading freed memory.
    char* block = NewBlock(n);
    std::memcpy(block + 1, p, n);
    Clear();
    buffer = block;
    length = n;
    return *this;
}

CountedString& CountedString::AppendBytes(const char* p, int n) {
    if (p == nullptr || n <= 0) {
        return *this;
    }
    // The new block is filled before the old one goes, so p may point into it.
    char* block = NewBlock(length + n);
    std::memcpy(block + 1, Text(), length);
    std::memcpy(block + 1 + length, p, n);
    if (buffer != EmptyStringBuffer) {
        delete[] buffer;
    }
    buffer = block;
    length += n;
    return *this;
}

CountedString& CountedString::Assign(const char* text) {
    // A null text reads as the empty text rather than a crash in strlen.
    return SetBytes(text, text != nullptr ? static_cast<int>(std::strlen(text)) : 0);
}

CountedString& CountedString::Assign(const CountedString& other) {
    if (&other == this) {
        return *this;
    }
    return SetBytes(other.Text(), other.Length());
}

CountedString& CountedString::AssignNumber(int value) {
    // With a 32-bit int the longest text is -2147483648, 11 characters and a NUL, so 16 bytes hold
    // any value.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", value);
    return Assign(digits);
}

CountedString& CountedString::Append(const char* text) {
    return AppendBytes(text, text != nullptr ? static_cast<int>(std::strlen(text)) : 0);
}

CountedString& CountedString::Append(const CountedString& other) {
    return AppendBytes(other.Text(), other.Length());
}

int CountedString::Compare(const CountedString& other) const {
    const char* a = Text();
    const char* b = other.Text();
    for (int i = 0;; ++i) {
        // Bytes compare as signed values, so one of 0x80 or more sorts before all ASCII, even
        // before the closing NUL: a text of the single byte 0xE9 is less than the empty text.
        signed char ca = static_cast<signed char>(LowerAscii(a[i]));
        signed char cb = static_cast<signed char>(LowerAscii(b[i]));
        if (ca < cb) return -1;
        if (ca > cb) return 1;
        if (ca == 0) return 0;
    }
}

int CountedString::FindLast(char c) const {
    for (int i = length - 1; i >= 0; --i) {
        if (Text()[i] == c) return i;
    }
    return -1;
}

// Only ever shortens; a count of zero or less empties the string, since SetBytes then clears it.
void CountedString::Truncate(int n) {
    if (n >= length) {
        return;
    }
    // SetBytes copies the kept characters before it releases the old block.
    SetBytes(Text(), n);
}
