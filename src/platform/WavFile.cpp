/*
 * Converts between bare 16 kHz mono 16-bit samples and WAV bytes in memory. Reading walks the
 * chunks up to the first "data"; writing puts a fixed 44-byte header before the samples.
 */
#include "platform/WavFile.h"

#include <QtEndian>

namespace {

quint32 le32(const QByteArray& bytes, qsizetype at) { return qFromLittleEndian<quint32>(bytes.constData() + at); }
quint16 le16(const QByteArray& bytes, qsizetype at) { return qFromLittleEndian<quint16>(bytes.constData() + at); }

void appendLittleEndian(QByteArray& out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xff));
}

}  // namespace

namespace WavFile {

QByteArray samples16kMono(const QByteArray& wav)
{
    if (wav.size() < 12 || !wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE")
        return {};
    bool format = false;
    for (qsizetype at = 12; at + 8 <= wav.size();) {
        const QByteArray id = wav.mid(at, 4);
        const qsizetype size = le32(wav, at + 4);
        const qsizetype body = at + 8;
        // Rejects a chunk that claims more bytes than remain, before its body is read.
        if (size > wav.size() - body)
            return {};
        // 16 bytes are needed because the last field read lies at offsets 14 and 15. "data" before
        // a matching "fmt " yields nothing.
        if (id == "fmt " && size >= 16)
            format = le16(wav, body) == 1 && le16(wav, body + 2) == 1 && le32(wav, body + 4) == 16000
                     && le16(wav, body + 14) == 16;
        else if (id == "data")
            return format ? wav.mid(body, size) : QByteArray();
        // Chunks are padded to even length: a size of 5 moves on by 6.
        at = body + size + (size & 1);
    }
    return {};
}

QByteArray of16kMono(const QByteArray& pcm)
{
    constexpr quint32 sampleRate = 16000;
    constexpr quint32 channels = 1;
    constexpr quint32 bytesPerSample = 2;
    const quint32 dataSize = quint32(pcm.size());
    QByteArray out;
    out.reserve(44 + pcm.size());
    out += "RIFF";
    // Counts everything after the first 8 bytes: 32000 bytes of samples give 32036.
    appendLittleEndian(out, 36 + dataSize, 4);
    out += "WAVEfmt ";
    appendLittleEndian(out, 16, 4);  // the format chunk's size
    appendLittleEndian(out, 1, 2);   // PCM
    appendLittleEndian(out, channels, 2);
    appendLittleEndian(out, sampleRate, 4);
    appendLittleEndian(out, sampleRate * channels * bytesPerSample, 4);
    appendLittleEndian(out, channels * bytesPerSample, 2);
    appendLittleEndian(out, 8 * bytesPerSample, 2);
    out += "data";
    appendLittleEndian(out, dataSize, 4);
    out += pcm;
    return out;
}

}  // namespace WavFile
