/*
 * Passes the colour tokens on to QML without keeping a copy, so each read asks the token functions
 * again. The only work of its own is forwarding the appearance's change signal, which makes
 * bindings on the cyan accent read it anew.
 */
#include "island/NimboBarDesignColors.h"

#include "island/NimboBarDesignTokens.h"
#include "ui/QivletAppearance.h"

using Tokens = NimboBarDesignTokens::Color;

NimboBarDesignColors::NimboBarDesignColors(QObject* parent) : QObject(parent)
{
    // Signal to signal: no slot runs and nothing is stored here. Qt drops the connection when this
    // object is destroyed, so the longer-lived appearance object needs no explicit disconnect.
    connect(&QivletAppearance::shared(), &QivletAppearance::colorSchemeChanged, this,
            &NimboBarDesignColors::colorsChanged);
}

QColor NimboBarDesignColors::textPrimary() const { return Tokens::textPrimary(); }
QColor NimboBarDesignColors::textSecondary() const { return Tokens::textSecondary(); }
QColor NimboBarDesignColors::fillSoft() const { return Tokens::fillSoft(); }
QColor NimboBarDesignColors::accentCyan() const { return Tokens::accentCyan(); }
QColor NimboBarDesignColors::accentIslandBlue() const { return Tokens::accentIslandBlue(); }
QColor NimboBarDesignColors::accentVoice() const { return Tokens::accentVoice(); }
QColor NimboBarDesignColors::accentSuccess() const { return Tokens::accentSuccess(); }
QColor NimboBarDesignColors::accentWarning() const { return Tokens::accentWarning(); }
QColor NimboBarDesignColors::accentError() const { return Tokens::accentError(); }
