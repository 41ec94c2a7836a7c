#include "agentmanager/ToolTextFile.h"

#include <QFileInfo>
#include <QStringDecoder>

namespace ToolTextFile {

Read read(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return {};
    QString error;
    const std::optional<QByteArray> bytes = AtomicFile::read(path, &error);
    if (!bytes)
        return {Read::Status::Unreadable, {}, error};
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    [[maybe_unused]] const QString text = decoder(*bytes);
    if (decoder.hasError())
        return {Read::Status::Unreadable, {}, QStringLiteral("不是 UTF-8 文本")};
    return {Read::Status::Ok, *bytes, {}};
}

AtomicFile::Result write(const QString& path, const QByteArray& bytes)
{
    AtomicFile::Options options;
    options.createParentDirs = false;
    return AtomicFile::write(path, bytes, options);
}

}  // namespace ToolTextFile
