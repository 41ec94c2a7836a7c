/*
 * load() goes from an existing file to its bytes, to a JSON document, to an object, and returns at
 * the first step that fails with the status for it. save() passes the text made by serialise() to
 * AtomicFile::write().
 */
#include "foundation/JsonObjectFile.h"

#include "foundation/Json.h"

#include <QFileInfo>

namespace JsonObjectFile {

Contents load(const QString& path)
{
    Contents contents;
    const QFileInfo info(path);
    // exists() follows links, so it is false for a dangling one; the second test sends that link
    // on to the read instead of reporting it as missing.
    if (!info.exists() && !info.isSymLink()) {
        contents.status = Status::Missing;
        return contents;
    }
    std::optional<QByteArray> bytes = AtomicFile::read(path, &contents.error, FileBound::toolConfiguration());
    if (!bytes) {
        contents.status = Status::Unreadable;
        return contents;
    }
    // Stored before parsing, so the caller has the bytes for NotJson and NotObject too.
    contents.bytes = std::move(*bytes);
    const std::optional<QJsonValue> document = Json::parse(contents.bytes, &contents.error);
    if (!document) {
        contents.status = Status::NotJson;
        return contents;
    }
    if (!document->isObject()) {
        contents.status = Status::NotObject;
        contents.error = QStringLiteral("the top level is not an object");
        return contents;
    }
    contents.status = Status::Loaded;
    contents.object = document->toObject();
    contents.error.clear();
    return contents;
}

QByteArray serialise(const QJsonObject& object)
{
    static constexpr Json::PrettyStyle kStyle{2, false, false, true};
    return Json::pretty(object, kStyle);
}

AtomicFile::Result save(const QString& path, const QJsonObject& object)
{
    AtomicFile::Options options;
    options.newFileMode = AtomicFile::NewFileMode::Public;
    options.createParentDirs = false;
    return AtomicFile::write(path, serialise(object), options);
}

}  // namespace JsonObjectFile
