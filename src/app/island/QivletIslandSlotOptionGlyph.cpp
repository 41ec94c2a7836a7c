/*
 * Chooses the miniature for each slot option from fixed texts, symbol names, sizes and weights.
 * Small builders make the recurring forms (text, symbol, timer, dash), and the left and right
 * functions pick one per enum case. The results depend on the arguments alone, so a caller has to
 * ask again when the session count or the timer text changes.
 */
#include "app/island/QivletIslandSlotOptionGlyph.h"

using Glyph = QivletIslandSlotOptionGlyph;

namespace {

// Fields not named here keep the struct's defaults, so digits are proportional and the colour is
// primary. Designated initialisers must follow the order in which the struct declares its fields.
Glyph textGlyph(const QString& value, int size, QFont::Weight weight = QFont::Bold) { return {.kind = Glyph::Kind::text, .text = value, .pixelSize = size, .weight = weight}; }
Glyph symbolGlyph(const char* name) { return {.kind = Glyph::Kind::symbol, .text = QString::fromLatin1(name), .pixelSize = 16, .weight = QFont::DemiBold}; }
// Digits of equal width keep the text from shifting sideways as it counts, say from 25:00 to
// 24:59.
Glyph timerGlyph(const QString& value, int size) { return {.kind = Glyph::Kind::text, .text = value, .pixelSize = size, .weight = QFont::Bold, .monospacedDigits = true}; }
Glyph dashGlyph() { return {.kind = Glyph::Kind::text, .text = QStringLiteral("—"), .pixelSize = 18, .weight = QFont::Medium, .tertiary = true}; }

}  // namespace

Glyph QivletIslandSlotOptionGlyph::left(NimboBarLeftSlotDisplay display)
{
    switch (display) {
    case NimboBarLeftSlotDisplay::statusLine: return textGlyph(QStringLiteral("A·b"), 14);
    case NimboBarLeftSlotDisplay::deviceName: return symbolGlyph("keyboard");
    case NimboBarLeftSlotDisplay::battery: return symbolGlyph("battery.75percent");
    case NimboBarLeftSlotDisplay::agentStatus: return textGlyph(QStringLiteral("Think"), 13);
    case NimboBarLeftSlotDisplay::clock: return symbolGlyph("clock");
    // A fixed picture of the timer, whatever it does.
    case NimboBarLeftSlotDisplay::focusTimer: return timerGlyph(QStringLiteral("25:00"), 14);
    case NimboBarLeftSlotDisplay::hidden: return dashGlyph();
    }
    // Reached only by a value that matches no case, which then looks like hidden.
    return dashGlyph();
}

Glyph QivletIslandSlotOptionGlyph::right(NimboBarRightSlotDisplay display, qint64 sessionCount, const QString& focusText)
{
    switch (display) {
    // The count is printed without limits: 3 gives "x3" and 0 gives "x0".
    case NimboBarRightSlotDisplay::sessionCount: return textGlyph(QStringLiteral("x") + QString::number(sessionCount), 18);
    case NimboBarRightSlotDisplay::agent: return {.kind = Kind::squares, .text = {}, .pixelSize = 8, .weight = QFont::Normal};
    case NimboBarRightSlotDisplay::focusTimer: return timerGlyph(focusText, 15);
    case NimboBarRightSlotDisplay::battery: return symbolGlyph("battery.75percent");
    case NimboBarRightSlotDisplay::lever: return textGlyph(QStringLiteral("Auto"), 14);
    case NimboBarRightSlotDisplay::clock: return symbolGlyph("clock");
    case NimboBarRightSlotDisplay::agentStatus: return textGlyph(QStringLiteral("Think"), 13);
    case NimboBarRightSlotDisplay::hidden: return dashGlyph();
    }
    return dashGlyph();
}
