#pragma once

#include <QChar>
#include <QtGlobal>

#include <array>

// The 3 by 5 bitmap font of the pixel-art display previews. A glyph is five rows
// from the top; in each row bit 2 is the left column, bit 1 the middle, bit 0 the
// right. Letters are the same in either case.
namespace PixelFont {

inline constexpr int kColumns = 3;
inline constexpr int kRows = 5;

using Glyph = std::array<quint8, kRows>;

// The glyph of `c`, or five blank rows for a character the font lacks.
Glyph pattern(QChar c);

inline bool isLit(const Glyph& glyph, int row, int column) { return glyph[row] & (1 << (kColumns - 1 - column)); }

}  // namespace PixelFont
