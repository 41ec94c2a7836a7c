/*
 * Walks the file with one QImageReader, passes each image it can read through PixelArtProcessor,
 * and returns what it has gathered when the images end, the frame limit is reached or the flag is
 * set.
 */
#include "app/studio/PixelArtFrameDecoder.h"

#include "app/studio/PixelArtProcessor.h"

#include <QImageReader>

namespace PixelArtFrameDecoder {

QList<QImage> decode(const Request& request, const std::atomic_bool* cancelled)
{
    QImageReader reader(request.path);
    reader.setDecideFormatFromContent(true);
    QList<QImage> frames;
    if (!reader.canRead())
        return frames;
    // Some readers cannot count ahead (0): read until the file ends.
    const int count = reader.imageCount();
    QImage image;
    for (int index = 0; frames.size() < kMaxFrames && (count <= 0 || index < count); ++index) {
        // Looked at between frames only, so a frame already begun is finished first.
        if (cancelled && cancelled->load())
            break;
        if (!reader.read(&image)) {
            // With a known count a frame that fails is skipped while the reader can go on; with an
            // unknown count a failed read is the only sign of the end.
            if (count <= 0 || !reader.canRead())
                break;
            continue;
        }
        const auto pixelated = PixelArtProcessor::pixelateImage(image, request.targetWidth, request.targetHeight,
                                                                request.blockSize);
        frames.append(pixelated ? *pixelated : image);
    }
    return frames;
}

}  // namespace PixelArtFrameDecoder
