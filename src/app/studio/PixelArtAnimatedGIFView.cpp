/*
 * Turns a path into a running animation. A path set while the view is shown, or the view coming on
 * screen, starts a decode on the thread pool; the watcher's finished handler, back on this
 * object's thread, swaps the frames in and starts the timer that moves m_currentFrame on for
 * paintScreen. The flag in m_pending does two jobs: setting it stops the worker, and its identity
 * tells which load may still answer. Giving up a load therefore never waits for the worker.
 */
#include "app/studio/PixelArtAnimatedGIFView.h"

#include "app/studio/PixelArtFrameDecoder.h"

#include <QFutureWatcher>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

PixelArtAnimatedGIFView::PixelArtAnimatedGIFView(QQuickItem* parent)
    : PixelArtScreenItem(parent), m_timer(Scheduler::standard())
{
}

// The worker holds its own copies of the request and the flag, so it may outlive the view; the set
// flag makes it stop before its next frame.
PixelArtAnimatedGIFView::~PixelArtAnimatedGIFView() { cancelPending(); }

void PixelArtAnimatedGIFView::setPath(const QString& path)
{
    if (path == m_path)
        return;
    m_path = path;
    emit pathChanged();
    // Another animation: nothing of the old one stays.
    cancelPending();
    m_timer.cancel();
    const bool hadFrames = !m_frames.isEmpty();
    m_frames.clear();
    if (hadFrames)
        emit framesChanged();
    if (m_currentFrame != 0) {
        m_currentFrame = 0;
        emit currentFrameChanged();
    }
    update();
    // Off screen nothing is read; shownChanged loads the new path when the view next appears.
    if (isShown())
        loadFrames();
}

void PixelArtAnimatedGIFView::setFps(int fps)
{
    if (fps == m_fps)
        return;
    m_fps = fps;
    emit fpsChanged();
}

void PixelArtAnimatedGIFView::setTargetWidth(int width)
{
    if (width == m_targetWidth)
        return;
    m_targetWidth = width;
    emit targetWidthChanged();
}

void PixelArtAnimatedGIFView::setTargetHeight(int height)
{
    if (height == m_targetHeight)
        return;
    m_targetHeight = height;
    emit targetHeightChanged();
}

void PixelArtAnimatedGIFView::setBlockSize(int size)
{
    if (size == m_blockSize)
        return;
    m_blockSize = size;
    emit blockSizeChanged();
}

std::chrono::milliseconds PixelArtAnimatedGIFView::stepInterval(int fps)
{
    // At 12 fps 1000 / 12 = 83.33 rounds to 83 ms; an fps of 0 or less counts as 1 and gives 1000
    // ms, which also keeps zero out of the division.
    return std::chrono::milliseconds(qRound(1000.0 / std::max(fps, 1)));
}

void PixelArtAnimatedGIFView::shownChanged()
{
    if (isShown()) {
        loadFrames();
    } else {
        m_timer.cancel();
        cancelPending();
    }
}

void PixelArtAnimatedGIFView::loadFrames()
{
    // The frames already held are not cleared here: they stand still on screen until framesLoaded
    // replaces them.
    m_timer.cancel();
    cancelPending();
    if (m_path.isEmpty())
        return;
    // A fresh flag for each load. Shared ownership keeps it valid for the worker after m_pending
    // lets go of it, and its address sets this load apart from a later one.
    auto cancelled = std::make_shared<std::atomic_bool>(false);
    m_pending = cancelled;
    emit isLoadingChanged();

    // A copy by value, so the setters can change the members while the worker reads its own.
    const PixelArtFrameDecoder::Request request{m_path, m_targetWidth, m_targetHeight, m_blockSize};
    auto* watcher = new QFutureWatcher<QList<QImage>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, cancelled] {
        watcher->deleteLater();
        // After a cancel m_pending is null or holds a newer load's flag; either way this answer is
        // stale.
        if (cancelled != m_pending)
            return;
        // Must come before framesLoaded, because play() refuses to start while a load is pending.
        m_pending.reset();
        emit isLoadingChanged();
        framesLoaded(watcher->result());
    });
    watcher->setFuture(QtConcurrent::run(
        [request, cancelled] { return PixelArtFrameDecoder::decode(request, cancelled.get()); }));
}

void PixelArtAnimatedGIFView::cancelPending()
{
    if (!m_pending)
        return;
    m_pending->store(true);
    m_pending.reset();
    emit isLoadingChanged();
}

void PixelArtAnimatedGIFView::framesLoaded(QList<QImage> frames)
{
    if (frames.isEmpty())
        return;
    m_frames = std::move(frames);
    m_currentFrame = 0;
    emit framesChanged();
    emit currentFrameChanged();
    update();
    play();
}

void PixelArtAnimatedGIFView::play()
{
    // restingChanged may call this in the middle of a load, and the m_pending test then keeps the
    // old frames from moving again. A timer already running is left alone, so a new fps waits
    // until the timer has been cancelled and started anew.
    if (!isShown() || isResting() || m_frames.size() < 2 || m_pending)
        m_timer.cancel();
    else if (!m_timer.isActive())
        m_timer.startRepeating(stepInterval(m_fps), [this] { step(); }, Scheduler::Precision::Precise);
}

void PixelArtAnimatedGIFView::step()
{
    // Wraps round: with three frames, 2 is followed by 0. The max keeps the remainder from
    // dividing by zero on an empty list.
    m_currentFrame = (m_currentFrame + 1) % std::max(frameCount(), 1);
    emit currentFrameChanged();
    update();
}

void PixelArtAnimatedGIFView::paintScreen(QPainter& painter)
{
    // With no frames even index 0 fails this test, and the black painted by the base class
    // remains.
    if (m_currentFrame < 0 || m_currentFrame >= m_frames.size())
        return;
    const QImage& frame = m_frames.at(m_currentFrame);
    if (frame.isNull())
        return;
    // A 160 by 80 frame in a 300 by 200 item is scaled by 1.875 to 300 by 150 and drawn from y =
    // 25.
    const QSizeF size = QSizeF(frame.size()).scaled(QSizeF(width(), height()), Qt::KeepAspectRatio);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size), frame);
}
