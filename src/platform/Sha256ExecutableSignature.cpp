#include "platform/Sha256ExecutableSignature.h"

#include <QCryptographicHash>
#include <QFile>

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
