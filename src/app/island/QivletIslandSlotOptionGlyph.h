#pragma once

#include "island/NimboBarLeftSlotDisplay.h"
#include "island/NimboBarRightSlotDisplay.h"

#include <QFont>
#include <QString>

// The miniature an option card draws of its slot content: a text, a system symbol
// or the agent's three orange squares, in the system font at a size and weight.
struct QivletIslandSlotOptionGlyph {
    enum class Kind { text, symbol, squares };

    Kind kind = Kind::text;
    QString text;  // the text, or the symbol's name; empty for the squares
    int pixelSize = 14;
    QFont::Weight weight = QFont::Bold;
    bool monospacedDigits = false;
    // Drawn in the theme's tertiary text colour (the "—" of hidden), else primary.
    bool tertiary = false;

    static QivletIslandSlotOptionGlyph left(NimboBarLeftSlotDisplay display);
    // `focusText` is the focus timer's display text as it stands.
    static QivletIslandSlotOptionGlyph right(NimboBarRightSlotDisplay display, qint64 sessionCount, const QString& focusText);
};
