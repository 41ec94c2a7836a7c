/*
 * Works out how far a picture may be dragged inside its container and keeps the current
 * displacement. A reload reads the size, updates the source and centres the picture; drag steps
 * then add their translation to the offset stored by the last dragEnded() and clamp the sum.
 * Offset changes pass through setOffset(), which signals only real ones.
 */
#include "DraggableAnimatedGIFPreviewModel.h"

#include <QImage>
#include <QImageReader>

#include <algorithm>

DraggableAnimatedGIFPreviewModel::DraggableAnimatedGIFPreviewModel(QObject* parent) : QObject(parent) {}

std::optional<QSizeF> DraggableAnimatedGIFPreviewModel::pictureSizeOf(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    QImageReader reader(path);
    QSize size = reader.size();
    // A format that does not tell its size without decoding.
    if (!size.isValid() && reader.canRead())
        size = reader.read().size();
    if (size.width() > 0 && size.height() > 0)
        return QSizeF(size);
    return std::nullopt;
}

QSizeF DraggableAnimatedGIFPreviewModel::imageSizeOf(const QString& path) { return pictureSizeOf(path).value_or(kFallbackSize); }

QPointF DraggableAnimatedGIFPreviewModel::clampedOffset(QPointF candidate, QSizeF image, QSizeF container)
{
    // Half the excess may be moved each way: a picture 480 wide in a container 400 wide gives 40,
    // so a candidate of 55 becomes 40. A smaller picture gives 0 and stays centred; the floor of 0
    // also keeps clamp's lower bound from exceeding its upper one.
    const qreal limitX = std::max((image.width() - container.width()) / 2, 0.0);
    const qreal limitY = std::max((image.height() - container.height()) / 2, 0.0);
    return {std::clamp(candidate.x(), -limitX, limitX), std::clamp(candidate.y(), -limitY, limitY)};
}

void DraggableAnimatedGIFPreviewModel::setPath(const QString& path)
{
    if (path == m_path)
        return;
    m_path = path;
    emit pathChanged();
    // While QML is still creating the object, the read is left to componentComplete(), so an
    // initial path is not read twice.
    if (m_complete)
        reloadImageSizeAndResetOffset();
}

void DraggableAnimatedGIFPreviewModel::setContainerSize(QSizeF size)
{
    if (size == m_containerSize)
        return;
    m_containerSize = size;
    emit containerSizeChanged();
}

void DraggableAnimatedGIFPreviewModel::reloadImageSizeAndResetOffset()
{
    const std::optional<QSizeF> picture = pictureSizeOf(m_path);
    const QSizeF size = picture.value_or(kFallbackSize);
    // Only a file that holds a picture is handed on to be shown.
    const QUrl source = picture ? QUrl::fromLocalFile(m_path) : QUrl();
    // Two pictures can have the same size, so the source is compared as well.
    if (size != m_imageSize || source != m_imageSource) {
        m_imageSize = size;
        m_imageSource = source;
        emit imageChanged();
    }
    m_dragStartOffset = {};
    setOffset({});
}

void DraggableAnimatedGIFPreviewModel::dragChanged(qreal translationX, qreal translationY)
{
    // The translation counts from the start of the drag, so it is added to the start offset: steps
    // of 10 and then 25 end at 25, not 35.
    setOffset(clampedOffset(m_dragStartOffset + QPointF(translationX, translationY), m_imageSize, m_containerSize));
}

void DraggableAnimatedGIFPreviewModel::dragEnded() { m_dragStartOffset = m_offset; }

void DraggableAnimatedGIFPreviewModel::componentComplete()
{
    m_complete = true;
    reloadImageSizeAndResetOffset();
}

void DraggableAnimatedGIFPreviewModel::setOffset(QPointF offset)
{
    if (offset == m_offset)
        return;
    m_offset = offset;
    emit offsetChanged();
}
