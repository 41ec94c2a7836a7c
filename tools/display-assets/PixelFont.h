#pragma once

#include <array>
#include <string_view>

// A 5 by 7 capital-letter pixel font for the default display pictures: only the
// characters those pictures spell.
namespace PixelFont {

inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 7;
inline constexpr int kAdvance = 6;

using Glyph = std::array<std::string_view, kGlyphHeight>;

// The glyph of `c` ('#' marks a lit pixel), or nullptr for a character it lacks.
const Glyph* glyph(char c);

int textWidth(std::string_view text, int scale = 1);

}  // namespace PixelFont
