#pragma once

#include "GifWriter.h"

#include <QFile>
#include <QString>

// Writes a GIF of `frames` solid frames of 16 × 8 pixels, black and white in turn.
// False when the file cannot be written.
inline bool writeSolidGif(const QString& path, int frames)
{
    GifWriter writer(16, 8, {0x000000, 0xFFFFFF});
    for (int i = 0; i < frames; ++i) {
        GifWriter::Frame frame;
        frame.width = 16;
        frame.height = 8;
        frame.pixels.assign(16 * 8, std::uint8_t(i % 2));
        writer.addFrame(frame);
    }
    const auto bytes = writer.finish();
    QFile file(path);
    return file.open(QIODevice::WriteOnly)
        && file.write(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())) == qsizetype(bytes.size());
}
