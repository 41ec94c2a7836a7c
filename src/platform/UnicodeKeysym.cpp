/*
 * Maps a code point to its keysym by range checks alone.
 */
#include "platform/UnicodeKeysym.h"

quint32 UnicodeKeysym::of(char32_t codePoint)
{
    constexpr quint32 kReturn = 0xff0d;
    constexpr quint32 kTab = 0xff09;
    constexpr quint32 kUnicodeOffset = 0x1000000;
    if (codePoint == U'\n')
        return kReturn;
    if (codePoint == U'\t')
        return kTab;
    // The gap from 0x7f to 0x9f holds control codes, not printable Latin-1.
    if ((codePoint >= 0x20 && codePoint <= 0x7e) || (codePoint >= 0xa0 && codePoint <= 0xff))
        return quint32(codePoint);
    // U+20AC gives 0x10020ac.
    return kUnicodeOffset + quint32(codePoint);
}
