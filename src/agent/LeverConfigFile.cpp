/*
 * Reads a config file and replaces it with edited text while other processes may be writing it
 * too. rewrite() compares the file with the text its edit was based on, and redoes the edit when
 * they differ, before it writes.
 */
#include "agent/LeverConfigFile.h"

#include "foundation/AtomicFile.h"

#include <QFileInfo>
#include <QStringDecoder>

namespace LeverConfigFile {

bool isUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion has to be carried out in full, by storing it in a QString, before hasError()
    // can tell anything; the text itself is not used.
    [[maybe_unused]] const QString text = decoder(bytes);
    return !decoder.hasError();
}

Read read(const QString& path)
{
    if (!QFileInfo::exists(path))
        return {};
    const std::optional<QByteArray> bytes = AtomicFile::read(path);
    if (!bytes || !isUtf8(*bytes))
        return {Read::Status::Unreadable, {}};
    return {Read::Status::Ok, *bytes};
}

Written rewrite(const QString& path, const QByteArray& original, const Edit& edit)
{
    std::optional<QByteArray> next = edit(original);
    QByteArray basis = original;
    // Another hook or the application may have replaced the file since it was
    // read; a few rounds settle any real contention.
    for (int round = 0; round < 3 && next; ++round) {
        const Read now = read(path);
        if (now.status != Read::Status::Ok)
            return {};
        // A match means the edit was made from what the file holds now. If another process wrote
        // once, round 0 redoes the edit on its text and round 1 matches. After three mismatches
        // the edit of the third reading is written.
        if (now.bytes == basis)
            break;
        basis = now.bytes;
        next = edit(basis);
    }
    if (!next)
        return {};
    AtomicFile::Options options;
    options.createParentDirs = false;
    const AtomicFile::Result result = AtomicFile::write(path, *next, options);
    return {true, result.ok, next->size(), result.error};
}

}  // namespace LeverConfigFile
