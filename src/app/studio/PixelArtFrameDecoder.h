#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <atomic>

// Reads every image of an animation file (a GIF, or a still image) and pixelates
// each to the preview's size with PixelArtProcessor; a frame that cannot be
// pixelated is kept as read. Blocking; runs on any thread.
namespace PixelArtFrameDecoder {

// More frames than any display animation holds; the rest of a longer file is not
// read, so a file of many tiny frames cannot fill the memory.
inline constexpr int kMaxFrames = 1000;

struct Request {
    QString path;
    int targetWidth = 160;
    int targetHeight = 80;
    int blockSize = 3;
};

// The frames in file order; empty when the file does not open or holds no image.
// Stops early, with what it has, once `cancelled` is set.
QList<QImage> decode(const Request& request, const std::atomic_bool* cancelled = nullptr);

}  // namespace PixelArtFrameDecoder
