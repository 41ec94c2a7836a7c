#pragma once

#include "keyboard/OLEDFrameEncodingError.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QObject;

// Turns an animation file (a GIF, or any still image Qt's readers open) into the
// keyboard's display frames: 160 by 80 pixels, RGB565 high byte first, rows top to
// bottom, no header. Stateless; the blocking functions may run on any thread and
// throw OLEDFrameEncodingError. From the GUI thread use the *Async forms, which
// decode on the thread pool and answer on the context object's thread.
namespace OLEDFrameEncoder {

inline constexpr int kWidth = 160;
inline constexpr int kHeight = 80;
inline constexpr qsizetype kFrameByteCount = kWidth * kHeight * 2;  // 25,600
inline constexpr qint64 kMaxSourceFileBytes = 2'097'152;
inline constexpr int kMaxFrameCount = 70;

// The file's size in bytes, or nothing when there is no such file. Never throws.
std::optional<qint64> sourceFileByteCount(const QString& path);

// Returns when the file opens as an image and holds 1 to 70 images; throws
// cannotCreateImageSource, noFrames or tooManyFrames. The size is not checked.
void validateFrameCount(const QString& path);

// The encoded frames in the file's order (1 to 70, each kFrameByteCount bytes).
// Images that fail to decode are dropped as long as one remains. Delays and loop
// counts in the file are ignored.
QList<QByteArray> framesFromGIF(const QString& path);

// Answers on `context`'s thread; nothing is called when `context` is gone by then.
using FramesHandler = std::function<void(QList<QByteArray> frames, std::optional<OLEDFrameEncodingError> error)>;
void framesFromGIFAsync(const QString& path, QObject* context, FramesHandler done);

using ValidationHandler = std::function<void(std::optional<OLEDFrameEncodingError> error)>;
void validateFrameCountAsync(const QString& path, QObject* context, ValidationHandler done);

}  // namespace OLEDFrameEncoder
