/*
 * Decodes an image file one image at a time and packs each into a fixed-size block of RGB565
 * bytes. The blocking path checks the file size, then the image count, and only then reads and
 * encodes. The async forms run the same functions on the thread pool, where capture turns
 * exceptions into values, and answerOn brings the result back through a watcher owned by the
 * context. Nothing is kept between calls.
 */
#include "keyboard/OLEDFrameEncoder.h"

#include <QFileInfo>
#include <QFuture>
#include <QFutureWatcher>
#include <QImage>
#include <QImageReader>
#include <QObject>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <new>

namespace OLEDFrameEncoder {

namespace {

// Opens the file as an image source and checks its image count against the limits.
int checkedImageCount(QImageReader& reader)
{
    // The content decides the format, so a file with a misleading extension still opens as what it
    // is.
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead())
        throw OLEDFrameEncodingError::cannotCreateImageSource();
    const int count = reader.imageCount();
    // QImageReader reports an error as -1, so the test takes negative counts as well as zero.
    if (count < 1)
        throw OLEDFrameEncodingError::noFrames();
    if (count > kMaxFrameCount)
        throw OLEDFrameEncodingError::tooManyFrames(count, kMaxFrameCount);
    return count;
}

// Aspect fit on black, centred, edges not rounded; transparent parts stay black.
QByteArray encodeFrame(const QImage& image)
{
    QImage canvas(kWidth, kHeight, QImage::Format_RGB32);
    if (canvas.isNull())
        throw OLEDFrameEncodingError::cannotCreateContext();
    canvas.fill(Qt::black);

    const int w = image.width();
    const int h = image.height();
    if (w > 0 && h > 0) {
        // The smaller ratio makes both sides fit. A 320 by 240 image gives min(0.5, 0.333), so it
        // is drawn about 106.7 by 80 at x = 26.7, y = 0.
        const double scale = std::min(double(kWidth) / w, double(kHeight) / h);
        const QRectF target((kWidth - scale * w) / 2, (kHeight - scale * h) / 2, scale * w, scale * h);
        // The painter lives only inside this block, so drawing has ended before the canvas rows
        // are read below.
        QPainter painter(&canvas);
        if (!painter.isActive())
            throw OLEDFrameEncodingError::cannotCreateContext();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (w == kWidth && h == kHeight) {
            painter.drawImage(QPointF(0, 0), image);
        } else if (scale < 1) {
            // Reduce by area averaging first, so that detail is not skipped; the
            // draw then places the result (nearly) one to one.
            const QSize reduced(std::max(1, qRound(target.width())), std::max(1, qRound(target.height())));
            painter.drawImage(target, image.scaled(reduced, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        } else {
            painter.drawImage(target, image);
        }
    }

    // Can start uninitialized because the loops write each of its 80 * 160 * 2 bytes.
    QByteArray frame(kFrameByteCount, Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(frame.data());
    for (int y = 0; y < kHeight; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            // Red 200, green 100, blue 50 become 0xCB and 0x26: five bits of red and the top three
            // of green, then the next three of green and five of blue.
            const unsigned r = qRed(row[x]);
            const unsigned g = qGreen(row[x]);
            const unsigned b = qBlue(row[x]);
            *out++ = static_cast<unsigned char>((r & 0xF8) | (g >> 5));
            *out++ = static_cast<unsigned char>(((g << 3) & 0xE0) | (b >> 3));
        }
    }
    return frame;
}

// Runs the work and returns its error, or nothing on success. Running out of memory is reported as
// cannotCreateContext; other exceptions pass through.
template <typename Work>
std::optional<OLEDFrameEncodingError> capture(Work&& work)
{
    try {
        work();
    } catch (const OLEDFrameEncodingError& error) {
        return error;
    } catch (const std::bad_alloc&) {
        return OLEDFrameEncodingError::cannotCreateContext();
    }
    return std::nullopt;
}

// Hands the result to `answer` on the context's thread. The watcher belongs to the
// context, so a context destroyed first takes the answer with it.
template <typename Result, typename Answer>
void answerOn(QObject* context, QFuture<Result> future, Answer answer)
{
    // Being a child of the context, the watcher has to be created on the context's thread.
    auto* watcher = new QFutureWatcher<Result>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, answer = std::move(answer)] {
        // Deletion waits for the event loop, so the watcher is still valid for result() on the
        // next line.
        watcher->deleteLater();
        answer(watcher->result());
    });
    // Set after the connection, so that a future that finishes at once is not missed.
    watcher->setFuture(std::move(future));
}

}  // namespace

std::optional<qint64> sourceFileByteCount(const QString& path)
{
    const QFileInfo info(path);
    // A directory counts as no file.
    if (!info.exists() || info.isDir())
        return std::nullopt;
    return info.size();
}

void validateFrameCount(const QString& path)
{
    QImageReader reader(path);
    checkedImageCount(reader);
}

// A path with no file passes the size test and then fails in checkedImageCount as
// cannotCreateImageSource.
QList<QByteArray> framesFromGIF(const QString& path)
{
    // Before anything is decoded.
    if (const auto size = sourceFileByteCount(path); size && *size > kMaxSourceFileBytes)
        throw OLEDFrameEncodingError::sourceFileTooLarge(*size, kMaxSourceFileBytes);

    QImageReader reader(path);
    const int count = checkedImageCount(reader);

    QList<QByteArray> frames;
    frames.reserve(count);
    QImage image;
    for (int index = 0; index < count; ++index) {
        // The loop runs on the count, so one unreadable image does not end it.
        if (!reader.read(&image))
            continue;
        frames.append(encodeFrame(image));
    }
    if (frames.isEmpty())
        throw OLEDFrameEncodingError::noFrames();
    return frames;
}

void framesFromGIFAsync(const QString& path, QObject* context, FramesHandler done)
{
    struct Outcome {
        QList<QByteArray> frames;
        std::optional<OLEDFrameEncodingError> error;
    };
    answerOn(context, QtConcurrent::run([path] {
        Outcome outcome;
        // The frames are assigned only when framesFromGIF returns, so an error comes with an empty
        // list.
        outcome.error = capture([&] { outcome.frames = framesFromGIF(path); });
        return outcome;
    }), [done = std::move(done)](Outcome outcome) { done(std::move(outcome.frames), std::move(outcome.error)); });
}

void validateFrameCountAsync(const QString& path, QObject* context, ValidationHandler done)
{
    answerOn(context, QtConcurrent::run([path] { return capture([&] { validateFrameCount(path); }); }),
             std::move(done));
}

}  // namespace OLEDFrameEncoder
