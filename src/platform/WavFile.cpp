#include "platform/WavFile.h"

#include <QtEndian>

namespace {

quint32 le32(const QByteArray& bytes, qsizetype at) { return qFromLittleEndian<quint32>(bytes.constData() + at); }
quint16 le16(const QByteArray& bytes, qsizetype at) { return qFromLittleEndian<quint16>(bytes.constData() + at); }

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
        if (size > wav.size() - body)
            return {};
        if (id == "fmt " && size >= 16)
            format = le16(wav, body) == 1 && le16(wav, body + 2) == 1 && le32(wav, body + 4) == 16000
                     && le16(wav, body + 14) == 16;
        else if (id == "data")
            return format ? wav.mid(body, size) : QByteArray();
        at = body + size + (size & 1);
    }
    return {};
}

}  // namespace WavFile
