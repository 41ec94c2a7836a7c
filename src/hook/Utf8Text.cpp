/*
 * Decodes UTF-8 by hand and builds its text helpers on that one decoder: sequenceLength checks a
 * single sequence, next turns a failure into U+FFFD with a one-byte step, and validating, cutting
 * and trimming walk a text through one of the two. Cutting to a number of user-perceived
 * characters uses ICU's break iterator, loaded at run time on first need, and falls back to a
 * fixed table of extending ranges when ICU can't be loaded or opened. Calls share nothing but the
 * ICU function pointers, which are set once.
 */
#include "hook/Utf8Text.h"

#include <unicode/ubrk.h>
#include <unicode/uvernum.h>

#include <dlfcn.h>

#include <vector>

namespace Utf8Text {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The length of the valid sequence at `pos`, or 0.
std::size_t sequenceLength(std::string_view s, std::size_t pos, char32_t* out)
{
    // Plain char may be signed, so bytes are read as unsigned before they are compared and masked.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b0 = byte(pos);
    if (b0 < 0x80) {
        *out = b0;
        return 1;
    }
    std::size_t length = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    // The lead byte's high bits give the length and its low bits the first part of the code point;
    // `minimum` is the smallest value that needs that length. E2 82 AC gives length 3 and c = 2,
    // then 0x82, then 0x20AC.
    if ((b0 & 0xE0) == 0xC0) {
        length = 2, c = b0 & 0x1F, minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3, c = b0 & 0x0F, minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4, c = b0 & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    // Tested before the loop, so a sequence cut off by the end of the text is refused without
    // reading past it. `pos` itself must already lie inside the text.
    if (pos + length > s.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (byte(pos + i) & 0x3F);
    }
    // Overlong forms decode to a value below the minimum: C0 80 gives 0, which is under 0x80. On
    // every failure `out` stays as it was.
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    *out = c;
    return length;
}

// ICU's grapheme breaks, opened only when a text must be cut (most hook calls never do).
struct Icu {
    decltype(&ubrk_open) open = nullptr;
    decltype(&ubrk_next) next = nullptr;
    decltype(&ubrk_close) close = nullptr;

    static const Icu& instance()
    {
        // Loaded once, on the first call; a failed load is kept too, so it isn't tried again.
        static const Icu icu = load();
        return icu;
    }

private:
// Two levels, so that the argument is macro-expanded before it becomes a string: the version turns
// into its number, and ubrk_open into the version-suffixed name where ICU's headers rename it.
#define QIVLET_ICU_TEXT2(x) #x
#define QIVLET_ICU_TEXT(x) QIVLET_ICU_TEXT2(x)
    static Icu load()
    {
        Icu icu;
        // The major version is that of the headers compiled against, so the looked-up functions
        // fit the decltype signatures. The handle stays open because the pointers are used until
        // the process ends.
        void* library = ::dlopen("libicuuc.so." QIVLET_ICU_TEXT(U_ICU_VERSION_MAJOR_NUM), RTLD_LAZY | RTLD_LOCAL);
        if (!library)
            return icu;
        icu.open = reinterpret_cast<decltype(&ubrk_open)>(::dlsym(library, QIVLET_ICU_TEXT(ubrk_open)));
        icu.next = reinterpret_cast<decltype(&ubrk_next)>(::dlsym(library, QIVLET_ICU_TEXT(ubrk_next)));
        icu.close = reinterpret_cast<decltype(&ubrk_close)>(::dlsym(library, QIVLET_ICU_TEXT(ubrk_close)));
        // `open` alone tells callers whether ICU is usable, so a partial set of functions counts
        // as none.
        if (!icu.open || !icu.next || !icu.close)
            icu.open = nullptr;
        return icu;
    }
#undef QIVLET_ICU_TEXT
#undef QIVLET_ICU_TEXT2
};

// Marks, joiners and selectors that never start a character: the cut without ICU.
bool extendsCharacter(char32_t c)
{
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF)
           || (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F) || c == 0x200C || c == 0x200D
           || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0020 && c <= 0xE007F)
           || (c >= 0xE0100 && c <= 0xE01EF);
}

std::string cutByCodePoints(const std::string& text, int count)
{
    std::size_t pos = 0;
    int characters = 0;
    while (pos < text.size()) {
        // `at` moves on while `pos` keeps the start of this code point, which is where a cut has
        // to fall.
        std::size_t at = pos;
        const char32_t c = next(text, at);
        // A mark at the very start has nothing to extend and counts as a character. For "e",
        // U+0301, "x" and a count of 1, the mark adds nothing and "x" finds the count reached, so
        // the cut falls at byte 3.
        if (!extendsCharacter(c) || characters == 0) {
            if (characters == count)
                return text.substr(0, pos);
            ++characters;
        }
        pos = at;
    }
    return text;
}

}  // namespace

bool isValid(std::string_view text)
{
    char32_t c = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = sequenceLength(text, pos, &c);
        if (length == 0)
            return false;
        pos += length;
    }
    return true;
}

char32_t next(std::string_view text, std::size_t& pos)
{
    char32_t c = 0;
    const std::size_t length = sequenceLength(text, pos, &c);
    if (length == 0) {
        // One byte at a time keeps loops advancing and finds the next good sequence: E2 82 41
        // reads as U+FFFD, U+FFFD, "A".
        ++pos;
        return kReplacement;
    }
    pos += length;
    return c;
}

std::string leadingCharacters(const std::string& text, int count)
{
    // Never more characters than code points.
    std::size_t codePoints = 0;
    // Short and empty texts leave here without loading ICU. A negative count converts to a huge
    // one and also returns the whole text.
    for (std::size_t pos = 0; pos < text.size(); ++codePoints)
        next(text, pos);
    if (codePoints <= static_cast<std::size_t>(count))
        return text;

    const Icu& icu = Icu::instance();
    if (!icu.open)
        return cutByCodePoints(text, count);
    // UTF-16 for ICU, with the byte offset of every unit.
    std::u16string units;
    std::vector<std::size_t> offsets;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        const char32_t c = next(text, pos);
        // Both halves of a surrogate pair map to the same starting byte, which keeps `offsets` in
        // step with `units`. U+1F600 becomes D83D DE00.
        if (c >= 0x10000) {
            units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
            offsets.push_back(start);
            offsets.push_back(start);
        } else {
            units += static_cast<char16_t>(c);
            offsets.push_back(start);
        }
    }
    // One entry more than there are units, so that a boundary at the end of the text maps to its
    // full length.
    offsets.push_back(text.size());
    UErrorCode status = U_ZERO_ERROR;
    // The iterator reads `units` in place, so the string must stay unchanged until close.
    UBreakIterator* breaks = icu.open(UBRK_CHARACTER, "", reinterpret_cast<const UChar*>(units.data()),
                                      static_cast<int32_t>(units.size()), &status);
    if (U_FAILURE(status) || !breaks)
        return cutByCodePoints(text, count);
    // Each step returns the end of one more character as a UTF-16 index. UBRK_DONE means the text
    // ran out before `count` characters, and it's then returned whole.
    int32_t boundary = 0;
    for (int i = 0; i < count && boundary != UBRK_DONE; ++i)
        boundary = icu.next(breaks);
    icu.close(breaks);
    if (boundary == UBRK_DONE || boundary < 0 || static_cast<std::size_t>(boundary) >= offsets.size())
        return text;
    return text.substr(0, offsets[static_cast<std::size_t>(boundary)]);
}

bool isBlank(char32_t c)
{
    return c == '\t' || c == ' ' || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F
           || c == 0x205F || c == 0x3000;
}

bool isSpace(char32_t c)
{
    return isBlank(c) || (c >= '\n' && c <= '\r') || c == 0x85 || c == 0x2028 || c == 0x2029;
}

std::string trimmed(const std::string& text, bool (*drop)(char32_t))
{
    std::size_t begin = 0;
    std::size_t end = 0;  // just past the last code point that is not white space
    bool leading = true;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = next(text, pos);
        if (drop(c)) {
            // `begin` follows the dropped code points until the first kept one, and `end` follows
            // the kept ones. "  a b " gives 2 and 5, hence "a b"; if everything is dropped, `end`
            // stays 0 and the result is empty.
            if (leading)
                begin = pos;
            continue;
        }
        leading = false;
        end = pos;
    }
    return end > begin ? text.substr(begin, end - begin) : std::string();
}

std::string asciiUpper(std::string text)
{
    // Going byte by byte can't damage other characters: every byte of a multi-byte sequence is
    // 0x80 or above.
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

}  // namespace Utf8Text
