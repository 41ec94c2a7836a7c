/*
 * Feeds a WAVE file's samples to a sink in kBytesPerChunk pieces, unpaced, on a worker thread that
 * start() launches and stop() joins.
 */
#include "platform/WavFileAudioSource.h"

#include "platform/WavFile.h"

#include <QFile>

namespace {

QByteArray samplesIn(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? WavFile::samples16kMono(file.readAll()) : QByteArray();
}

}  // namespace

bool WavFileAudioSource::isUsable(const QString& path) { return !samplesIn(path).isEmpty(); }

QString WavFileAudioSource::start(Sink sink)
{
    // Assigning over a joinable std::thread would terminate the process, so an earlier run is
    // joined first, even one that has sent everything.
    stop();
    const QByteArray samples = samplesIn(m_path);
    if (samples.isEmpty())
        return QStringLiteral("音频文件无法读取或不是 16 kHz 单声道 16 位 WAV：") + m_path;
    m_stopping = false;
    m_thread = std::thread([this, samples, sink = std::move(sink)] {
        for (qsizetype at = 0; at < samples.size() && !m_stopping; at += kBytesPerChunk)
            sink(samples.mid(at, kBytesPerChunk));
    });
    return {};
}

void WavFileAudioSource::stop()
{
    if (!m_thread.joinable())
        return;
    m_stopping = true;
    m_thread.join();
}
