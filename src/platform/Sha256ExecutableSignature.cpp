/*
 * Reads the file at the stored path for two purposes: a full SHA-256 digest, and a cheap string
 * built from its stat data alone. Both open or query the path afresh on every call and give
 * nullopt when that fails.
 */
#include "platform/Sha256ExecutableSignature.h"

#include <QCryptographicHash>
#include <QFile>

#include <sys/stat.h>

#include <cstdio>

Sha256ExecutableSignature::Sha256ExecutableSignature(QString executablePath) : m_path(std::move(executablePath)) {}

std::optional<QString> Sha256ExecutableSignature::currentHash() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::printf("Error getting signature: %s\n", qPrintable(file.errorString()));
        return std::nullopt;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return std::nullopt;
    return QString::fromLatin1(hash.result().toHex());
}

std::optional<QString> Sha256ExecutableSignature::fileIdentity() const
{
    struct stat status {};
    if (::stat(QFile::encodeName(m_path).constData(), &status) != 0)
        return std::nullopt;
    // Cast before multiplying, so the arithmetic is 64-bit: 2 s and 5 ns give 2000000005.
    const qint64 modifiedNs = qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
    return QStringLiteral("%1:%2:%3:%4")
        .arg(quint64(status.st_dev))
        .arg(quint64(status.st_ino))
        .arg(qint64(status.st_size))
        .arg(modifiedNs);
}
