/*
 * Gives QML plain colours from the dynamic tokens of QivletUI::ColorToken. Each getter resolves
 * its token at the moment it is read and stores nothing, so there is no cached colour to go stale.
 * A change of colour scheme is passed on as colorsChanged, which makes bindings read the getters
 * again.
 */
#include "ui/QivletUIColorToken.h"

#include "ui/QivletAppearance.h"
#include "ui/QivletUI.h"

namespace {
// Asks the shared appearance for the scheme on every call; holding on to the result would freeze
// one appearance.
QColor now(const QivletDynamicColor& color) { return color.resolved(QivletAppearance::shared().colorScheme()); }
}  // namespace

QivletUIColorToken::QivletUIColorToken(QObject* parent) : QObject(parent)
{
    // Signal to signal, with no slot between. Having this object as receiver drops the connection
    // when it is destroyed, though the appearance object is shared.
    connect(&QivletAppearance::shared(), &QivletAppearance::colorSchemeChanged, this,
            &QivletUIColorToken::colorsChanged);
}

QColor QivletUIColorToken::base() const { return now(QivletUI::ColorToken::base()); }
QColor QivletUIColorToken::card() const { return now(QivletUI::ColorToken::card()); }
QColor QivletUIColorToken::control() const { return now(QivletUI::ColorToken::control()); }
QColor QivletUIColorToken::canvas() const { return now(QivletUI::ColorToken::canvas()); }
QColor QivletUIColorToken::hover() const { return now(QivletUI::ColorToken::hover()); }
QColor QivletUIColorToken::border() const { return now(QivletUI::ColorToken::border()); }
QColor QivletUIColorToken::borderStrong() const { return now(QivletUI::ColorToken::borderStrong()); }
QColor QivletUIColorToken::primary() const { return now(QivletUI::ColorToken::primary()); }
QColor QivletUIColorToken::success() const { return now(QivletUI::ColorToken::success()); }
QColor QivletUIColorToken::warning() const { return now(QivletUI::ColorToken::warning()); }
QColor QivletUIColorToken::disabledFill() const { return now(QivletUI::ColorToken::disabledFill()); }
QColor QivletUIColorToken::disabledLabel() const { return now(QivletUI::ColorToken::disabledLabel()); }
