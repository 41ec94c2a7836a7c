#pragma once

#include <QFont>
#include <QStringList>

// The system font of the design system: Noto Sans CJK SC, whose Simplified Chinese
// glyphs the user-facing texts need and whose Latin glyphs match them. Sizes are
// fixed pixel sizes that do not follow a text-size setting.
namespace QivletSystemFont {

QFont font(int pixelSize, QFont::Weight weight = QFont::Normal);
// The same font, built once per size and weight and kept for the whole process:
// every call for it returns the same value.
const QFont& shared(int pixelSize, QFont::Weight weight);
// The family list the fonts carry (CJK family first, the desktop's default after).
QStringList families();

}  // namespace QivletSystemFont
