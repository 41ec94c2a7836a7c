/*
 * Holds a light and a dark variant under a name and resolves them against the shared appearance
 * each time the colour is read.
 */
#include "ui/QivletAdaptiveColor.h"

#include "ui/QivletAppearance.h"

QivletAdaptiveColor::QivletAdaptiveColor(QObject* parent) : QObject(parent)
{
    // Follows the appearance shared at this moment; a replacement has to be set before the object
    // is made for its changes to be heard.
    connect(&QivletAppearance::shared(), &QivletAppearance::colorSchemeChanged, this,
            &QivletAdaptiveColor::colorChanged);
}

void QivletAdaptiveColor::setName(const QString& name) { redefine({name, m_color.light(), m_color.dark()}); }
void QivletAdaptiveColor::setLight(const QColor& light) { redefine({m_color.name(), light, m_color.dark()}); }
void QivletAdaptiveColor::setDark(const QColor& dark) { redefine({m_color.name(), m_color.light(), dark}); }

QColor QivletAdaptiveColor::color() const { return m_color.resolved(QivletAppearance::shared().colorScheme()); }

void QivletAdaptiveColor::redefine(QivletDynamicColor color)
{
    // Replaces the definition as a whole; both signals go out even for an equal one, so bindings
    // read again.
    m_color = std::move(color);
    emit definitionChanged();
    emit colorChanged();
}
