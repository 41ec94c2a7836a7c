/*
 * Builds the light and dark pair and derives faded copies of it; the name passes through
 * unchanged.
 */
#include "ui/QivletDynamicColor.h"

#include <utility>

namespace {
QColor scaledAlpha(QColor color, qreal factor)
{
    // Scales the existing alpha instead of replacing it: 0.48 with a factor of 0.5 becomes 0.24.
    color.setAlphaF(static_cast<float>(color.alphaF() * factor));
    return color;
}
}  // namespace

QivletDynamicColor::QivletDynamicColor(QString name, QColor light, QColor dark)
    : m_name(std::move(name)), m_light(light), m_dark(dark)
{
}

QivletDynamicColor::QivletDynamicColor(QString name, QColor both) : QivletDynamicColor(std::move(name), both, both) {}

QivletDynamicColor QivletDynamicColor::withOpacity(qreal factor) const
{
    return {m_name, scaledAlpha(m_light, factor), scaledAlpha(m_dark, factor)};
}
