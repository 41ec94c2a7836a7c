#pragma once

#include "app/studio/PixelArtScreenItem.h"
#include "foundation/Scheduler.h"

#include <QImage>
#include <QList>
#include <QString>

#include <atomic>
#include <chrono>
#include <memory>

// Plays an animation file as pixel art: every frame pixelated to targetWidth by
// targetHeight in blocks of blockSize, shown unsmoothed and aspect-fit on black,
// one after another every 1/max(fps, 1) s on the scheduler; the file's own delays
// are ignored and a single frame stands still.
//
// The frames are read each time the view comes on screen, on the thread pool; the
// timer stops whenever it leaves, and while its window rests. A new path is a new
// animation: the frames go, and it loads afresh. Other changes apply from the next
// showing. A load that finds nothing leaves what was shown, standing still; a load
// that answers after its path was replaced or the view left the screen is dropped.
class PixelArtAnimatedGIFView : public PixelArtScreenItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(int fps READ fps WRITE setFps NOTIFY fpsChanged)
    Q_PROPERTY(int targetWidth READ targetWidth WRITE setTargetWidth NOTIFY targetWidthChanged)
    Q_PROPERTY(int targetHeight READ targetHeight WRITE setTargetHeight NOTIFY targetHeightChanged)
    Q_PROPERTY(int blockSize READ blockSize WRITE setBlockSize NOTIFY blockSizeChanged)
    Q_PROPERTY(int frameCount READ frameCount NOTIFY framesChanged)
    Q_PROPERTY(int currentFrame READ currentFrame NOTIFY currentFrameChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
public:
    explicit PixelArtAnimatedGIFView(QQuickItem* parent = nullptr);
    ~PixelArtAnimatedGIFView() override;

    QString path() const { return m_path; }
    void setPath(const QString& path);
    int fps() const { return m_fps; }
    void setFps(int fps);
    int targetWidth() const { return m_targetWidth; }
    void setTargetWidth(int width);
    int targetHeight() const { return m_targetHeight; }
    void setTargetHeight(int height);
    int blockSize() const { return m_blockSize; }
    void setBlockSize(int size);

    const QList<QImage>& frames() const { return m_frames; }
    int frameCount() const { return int(m_frames.size()); }
    int currentFrame() const { return m_currentFrame; }
    bool isLoading() const { return bool(m_pending); }
    bool isPlaying() const { return m_timer.isActive(); }

    // The step of an fps: 1/max(fps, 1) s.
    static std::chrono::milliseconds stepInterval(int fps);

signals:
    void pathChanged();
    void fpsChanged();
    void targetWidthChanged();
    void targetHeightChanged();
    void blockSizeChanged();
    void framesChanged();
    void currentFrameChanged();
    void isLoadingChanged();

protected:
    void paintScreen(QPainter& painter) override;
    void shownChanged() override;
    void restingChanged() override { play(); }

private:
    void loadFrames();
    void cancelPending();
    void framesLoaded(QList<QImage> frames);
    void step();
    // Steps through the frames while shown, not resting, with two frames or more.
    void play();

    QString m_path;
    int m_fps = 12;
    int m_targetWidth = 160;
    int m_targetHeight = 80;
    int m_blockSize = 3;

    QList<QImage> m_frames;
    int m_currentFrame = 0;
    ScopedTimer m_timer;
    // The load on its way: set to stop it; its answer is taken only while it is this one.
    std::shared_ptr<std::atomic_bool> m_pending;
};
