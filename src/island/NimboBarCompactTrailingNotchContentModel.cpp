/*
 * Gives the microphone glyph its symbol and colour from the two voice flags, computed on each
 * read; the right slot itself comes from the base class.
 */
#include "island/NimboBarCompactTrailingNotchContentModel.h"

#include "island/NimboBarDesignTokens.h"

NimboBarCompactTrailingNotchContentModel::NimboBarCompactTrailingNotchContentModel(QObject* parent)
    : NimboBarCompactNotchContentModel(Side::trailing, parent)
{
}

QString NimboBarCompactTrailingNotchContentModel::micSymbol() const
{
    return model().voiceRecording || model().voiceListening ? QStringLiteral("mic.fill") : QStringLiteral("mic");
}

QColor NimboBarCompactTrailingNotchContentModel::micColor() const
{
    if (model().voiceRecording)
        return NimboBarDesignTokens::Color::accentError();
    if (model().voiceListening)
        return NimboBarDesignTokens::Color::accentSuccess();
    QColor color = NimboBarDesignTokens::Color::textPrimary();
    // Replaces the colour's alpha outright, unlike the slot texts, which scale theirs.
    color.setAlphaF(0.88f);
    return color;
}
