#pragma once

#include <QImage>

#include <optional>
#include <span>

// Blocky, colour-reduced pictures in the manner of the keyboard's small display.
// Buffers are RGBA, 8 bits a channel, rows from the top, alpha premultiplied and
// last (QImage::Format_RGBA8888_Premultiplied). Pure functions; any thread.
namespace PixelArtProcessor {

inline constexpr int kDefaultLevels = 6;

// Reduces red, green and blue of every pixel to max(levels, 2) evenly spaced
// values (6: 0, 51, ..., 255; 3: 0, 127, 255); alpha is never touched.
void quantizeRGBA(std::span<uchar> bytes, int levels);

// The source drawn aspect-fit and centred on black into a grid of
// max(width / blockSize, 1) by max(height / blockSize, 1) cells without smoothing,
// quantised, then enlarged cell by cell to width by height pixels of alpha 255.
// Nothing when a size or the block is below 1, or a buffer cannot be had.
std::optional<QImage> pixelateImage(const QImage& source, int width, int height, int blockSize,
                                    int levels = kDefaultLevels);

}  // namespace PixelArtProcessor
