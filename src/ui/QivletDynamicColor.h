#pragma once

#include "ui/QivletColorScheme.h"

#include <QColor>
#include <QString>

// A named colour with one variant for the light and one for the dark appearance.
// It resolves when it is drawn, so it never caches a variant.
class QivletDynamicColor {
public:
    QivletDynamicColor() = default;
    QivletDynamicColor(QString name, QColor light, QColor dark);
    // The same colour in both appearances.
    QivletDynamicColor(QString name, QColor both);

    const QString& name() const { return m_name; }
    QColor light() const { return m_light; }
    QColor dark() const { return m_dark; }
    bool isValid() const { return m_light.isValid() && m_dark.isValid(); }

    QColor resolved(QivletColorScheme scheme) const { return scheme == QivletColorScheme::Dark ? m_dark : m_light; }

    // Both variants with their opacity multiplied by `factor`.
    QivletDynamicColor withOpacity(qreal factor) const;

private:
    QString m_name;
    QColor m_light;
    QColor m_dark;
};
