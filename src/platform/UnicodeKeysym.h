#pragma once

#include <QtGlobal>

// The X keysym that types one Unicode scalar value: Latin-1 characters are their
// own keysyms, every other one is 0x1000000 plus its code point; a line feed is
// Return and a tab is Tab.
struct UnicodeKeysym {
    static quint32 of(char32_t codePoint);
};
