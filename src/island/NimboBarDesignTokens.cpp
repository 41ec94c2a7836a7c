/*
 * Defines the island's palette and type scale as static functions, which C++ calls directly and
 * the QML wrapper objects call on behalf of bindings. Most colours are fixed numbers; cyan is
 * resolved through the system colours for a light or dark scheme.
 */
#include "island/NimboBarDesignTokens.h"

#include "ui/QivletAppearance.h"
#include "ui/QivletSystemColors.h"
#include "ui/QivletSystemFont.h"

namespace {

// The opacity runs from 0 to 1. Over the black island it acts as a grey level: 0.64 gives about
// 163 of 255, and 0.08 about 20.
QColor white(float opacity) { return QColor::fromRgbF(1, 1, 1, opacity); }

}  // namespace

QColor NimboBarDesignTokens::Color::textPrimary() { return white(1); }
QColor NimboBarDesignTokens::Color::textSecondary() { return white(0.64f); }
QColor NimboBarDesignTokens::Color::fillSoft() { return white(0.08f); }
QColor NimboBarDesignTokens::Color::accentCyan(QivletColorScheme scheme)
{
    return QivletSystemColors::resolve(QStringLiteral("cyan"), scheme);
}
// Reads the scheme at the call, so a result that is kept goes out of date when the appearance
// changes. Views with a fixed background pass their scheme to the other overload instead.
QColor NimboBarDesignTokens::Color::accentCyan() { return accentCyan(QivletAppearance::shared().colorScheme()); }
// The components are fractions of 1: 0.337, 0.761 and 1.0 come to about 86, 194 and 255 in 8-bit
// terms.
QColor NimboBarDesignTokens::Color::accentIslandBlue() { return QColor::fromRgbF(0.337f, 0.761f, 1.0f); }
QColor NimboBarDesignTokens::Color::accentVoice() { return QColor::fromRgbF(0.749f, 0.353f, 0.949f); }
QColor NimboBarDesignTokens::Color::accentSuccess() { return QColor::fromRgbF(0.188f, 0.82f, 0.345f); }
QColor NimboBarDesignTokens::Color::accentWarning() { return QColor::fromRgbF(1.0f, 0.839f, 0.039f); }
QColor NimboBarDesignTokens::Color::accentError() { return QColor::fromRgbF(1.0f, 0.271f, 0.227f); }

// Several tokens share one size and weight but stay separate functions, so a change to one leaves
// the others as they are.
const QFont& NimboBarDesignTokens::Typography::compact() { return QivletSystemFont::shared(11, QFont::DemiBold); }
const QFont& NimboBarDesignTokens::Typography::compactMic() { return QivletSystemFont::shared(11, QFont::DemiBold); }
const QFont& NimboBarDesignTokens::Typography::title() { return QivletSystemFont::shared(16, QFont::DemiBold); }
const QFont& NimboBarDesignTokens::Typography::subtitle() { return QivletSystemFont::shared(11, QFont::Medium); }
const QFont& NimboBarDesignTokens::Typography::tileTitle() { return QivletSystemFont::shared(11, QFont::DemiBold); }
const QFont& NimboBarDesignTokens::Typography::tileBadge() { return QivletSystemFont::shared(10, QFont::Medium); }
const QFont& NimboBarDesignTokens::Typography::footnote() { return QivletSystemFont::shared(11, QFont::Normal); }

// The colour and typography objects are plain members without a parent, so they are destroyed with
// this object and not by QObject child deletion.
NimboBarDesignTokens::NimboBarDesignTokens(QObject* parent) : QObject(parent) {}
