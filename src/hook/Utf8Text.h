#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 text as the hook needs it: validity, code points, user-perceived
// characters and the white space of Unicode.
namespace Utf8Text {

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool isValid(std::string_view text);

// The code point at `pos`, moving `pos` past it; a byte that starts no valid
// sequence reads as U+FFFD and moves one byte.
char32_t next(std::string_view text, std::size_t& pos);

// The first `count` user-perceived characters (extended grapheme clusters).
std::string leadingCharacters(const std::string& text, int count);

// Space separators (Zs) and the tab; line ends are not among them.
bool isBlank(char32_t c);
// White space as Unicode has it: blanks, line ends, NEL, line and paragraph separators.
bool isSpace(char32_t c);

// Without the code points `drop` holds for (white space by default) at both ends.
std::string trimmed(const std::string& text, bool (*drop)(char32_t) = isSpace);

// ASCII letters upper-cased; every other byte as it is.
std::string asciiUpper(std::string text);

}  // namespace Utf8Text
