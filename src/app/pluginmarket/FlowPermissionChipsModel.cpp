/*
 * Computes a chip grid from three inputs: the available width, the texts and the font. Each setter
 * ignores an equal value and otherwise emits the one shared signal; column count and width are not
 * stored but worked out again at each read.
 */
#include "app/pluginmarket/FlowPermissionChipsModel.h"

#include <QFontMetricsF>
#include <QtMath>

#include <algorithm>

void FlowPermissionChipsModel::setAvailableWidth(qreal width)
{
    // qFuzzyCompare is relative and unfit for comparing with 0, the starting width, hence the 1
    // added on both sides.
    if (qFuzzyCompare(width + 1, m_width + 1))
        return;
    m_width = width;
    emit changed();
}

void FlowPermissionChipsModel::setPermissions(const QStringList& permissions)
{
    if (permissions == m_permissions)
        return;
    m_permissions = permissions;
    emit changed();
}

void FlowPermissionChipsModel::setFont(const QFont& font)
{
    if (font == m_font)
        return;
    m_font = font;
    emit changed();
}

qreal FlowPermissionChipsModel::widestChip() const
{
    const QFontMetricsF metrics(m_font);
    qreal widest = 0;
    // Each advance is rounded up so that a fraction of a point cannot force a wrap. Without
    // permissions the result is 0 and the minimum width decides.
    for (const QString& permission : m_permissions)
        widest = std::max(widest, std::ceil(metrics.horizontalAdvance(permission)) + 2 * chipPadding);
    return widest;
}

// n columns of at least m points need n * m + (n - 1) * 6 points: n = ⌊(width + 6) / (m + 6)⌋.
int FlowPermissionChipsModel::columns(qreal width, qreal widestChip)
{
    const qreal least = std::max(minimumColumnWidth, widestChip);
    // Width 400 with a widest chip of 100: least is 120, 406 / 126 rounds down to 3 columns, each
    // (400 - 12) / 3 = 129.3 wide. Width 50 would give 0 and is raised to 1.
    return std::max(1, int(std::floor((width + gap) / (least + gap))));
}

qreal FlowPermissionChipsModel::columnWidth(qreal width, qreal widestChip)
{
    const int n = columns(width, widestChip);
    return std::max<qreal>(0, (width - gap * (n - 1)) / n);
}

QString FlowPermissionChipsModel::breakable(const QString& permission)
{
    static const QChar zeroWidthSpace(0x200B);
    QString shown;
    shown.reserve(permission.size() * 2);
    for (qsizetype i = 0; i < permission.size(); ++i) {
        const QChar c = permission.at(i);
        shown += c;
        // A separator at the very end gets no break, as nothing follows it. The result is for
        // display and no longer equals the permission's name.
        if ((c == QLatin1Char('/') || c == QLatin1Char('.')) && i + 1 < permission.size())
            shown += zeroWidthSpace;
    }
    return shown;
}
