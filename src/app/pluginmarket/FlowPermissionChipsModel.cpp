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
