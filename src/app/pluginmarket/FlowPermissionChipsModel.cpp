#include "app/pluginmarket/FlowPermissionChipsModel.h"

#include <QtMath>

#include <algorithm>

void FlowPermissionChipsModel::setAvailableWidth(qreal width)
{
    if (qFuzzyCompare(width + 1, m_width + 1))
        return;
    m_width = width;
    emit changed();
}

// n columns need n * 120 + (n - 1) * 6 points: n = ⌊(width + 6) / 126⌋.
int FlowPermissionChipsModel::columns(qreal width)
{
    return std::max(1, int(std::floor((width + gap) / (minimumColumnWidth + gap))));
}

qreal FlowPermissionChipsModel::columnWidth(qreal width)
{
    const int n = columns(width);
    return std::max<qreal>(0, (width - gap * (n - 1)) / n);
}

QString FlowPermissionChipsModel::breakable(const QString& permission)
{
    static const QChar zeroWidthSpace(0x200B);
    QString shown;
    shown.reserve(permission.size() * 2);
    for (qsizetype i = 0; i < permission.size(); ++i) {
        const QChar c = permission.at(i);
        if (i > 0 && c.isUpper() && permission.at(i - 1).isLower())
            shown += zeroWidthSpace;
        shown += c;
        if ((c == QLatin1Char('/') || c == QLatin1Char('.')) && i + 1 < permission.size())
            shown += zeroWidthSpace;
    }
    return shown;
}
