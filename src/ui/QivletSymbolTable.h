#pragma once

#include <QString>

#include <optional>
#include <span>

// The system symbol names the views use, mapped to glyphs of the Material icon
// font. An unknown name gets a visible fallback glyph (a question mark in a box).
namespace QivletSymbolTable {

struct Entry {
    const char* symbol;    // the system symbol name, e.g. "checkmark.circle.fill"
    const char* material;  // the Material icon it is drawn with, e.g. "check_circle"
    char32_t codepoint;    // that icon's code point in the font
};

// Sorted by symbol name.
std::span<const Entry> entries();

std::optional<char32_t> codepoint(const QString& symbol);
inline constexpr char32_t kFallbackCodepoint = 0xF1C0;  // Material "help_center"

// The text that draws the symbol in the icon font: the fallback for an unknown
// name, nothing for an empty one.
QString glyph(const QString& symbol);
QString fallbackGlyph();

// The font file of the Debian package fonts-material-design-icons-iconfont.
inline constexpr const char* kFontFile =
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";
// The font's family name; the font is loaded on first use, which a program with Qt Quick
// windows makes before the first of them draws (the font database changes then).
QString fontFamily();

}  // namespace QivletSymbolTable
