/*
 * Derives the screen's size and the badge from the button's rectangle, the frame count and the
 * unwritten flag. The setters share one signal and emit it only on a real change; derived values
 * are computed at each read, so none can go stale.
 */
#include "app/studio/KeyboardCanvasDisplayLayout.h"

#include <algorithm>

KeyboardCanvasDisplayLayout::KeyboardCanvasDisplayLayout(QObject* parent) : QObject(parent) {}

QSizeF KeyboardCanvasDisplayLayout::screenSize(QSizeF rect)
{
    if (rect.height() <= 0)
        return {0, 0};
    // Below 2:1 the width limits: 100 × 100 gives 86 × 43. Otherwise the height does: 300 × 100
    // gives 172 × 86.
    if (rect.width() / rect.height() < 2) {
        const double width = 0.86 * rect.width();
        return {width, width / 2};
    }
    const double height = 0.86 * rect.height();
    return {2 * height, height};
}

std::optional<QString> KeyboardCanvasDisplayLayout::badgeText(std::optional<int> frameCount, bool unwritten)
{
    if (!frameCount)
        return std::nullopt;
    // Tested before the unwritten flag, so 0 frames read as 未上传 even with a change pending.
    if (*frameCount < 1)
        return QStringLiteral("未上传");
    if (unwritten)
        return QStringLiteral("未同步 · ") + QString::number(*frameCount) + QStringLiteral(" 帧");
    return QStringLiteral("✓ 已上传 ") + QString::number(*frameCount) + QStringLiteral(" 帧");
}

void KeyboardCanvasDisplayLayout::setUnwritten(bool unwritten)
{
    if (unwritten == m_unwritten)
        return;
    m_unwritten = unwritten;
    emit layoutChanged();
}

// A height of 60 gives 6.6, which is raised to 8; a height of 100 gives 11.
double KeyboardCanvasDisplayLayout::badgeFontSize(double rectHeight) { return std::max(0.11 * rectHeight, kBadgeFontFloor); }

void KeyboardCanvasDisplayLayout::setRectWidth(double width)
{
    if (width == m_rect.width())
        return;
    m_rect.setWidth(width);
    emit layoutChanged();
}

void KeyboardCanvasDisplayLayout::setRectHeight(double height)
{
    if (height == m_rect.height())
        return;
    m_rect.setHeight(height);
    emit layoutChanged();
}

void KeyboardCanvasDisplayLayout::setFrameCountValue(const QVariant& value)
{
    bool ok = false;
    const int count = value.toInt(&ok);
    // A failed conversion yields 0, which would look like a reported count of zero; these checks
    // keep "no count" apart, so the badge is absent.
    const std::optional<int> next = value.isValid() && !value.isNull() && ok ? std::optional<int>(count) : std::nullopt;
    if (next == m_frameCount)
        return;
    m_frameCount = next;
    emit layoutChanged();
}
