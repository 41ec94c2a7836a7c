/*
 * Reads, edits and replaces whole text files, and returns the outcome of an edit as text for the
 * user. The install and the removal follow the same path: take the lock of the file's folder,
 * read, let the caller's function compute the new text, and write only when it differs. The lock
 * is held from before the read until the function returns, so another program that takes the same
 * lock cannot change the file between the two.
 */
#include "agentmanager/ToolTextFile.h"

#include "agentmanager/AgentManagerLog.h"
#include "agentmanager/ToolFolder.h"
#include "foundation/FileLock.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace ToolTextFile {

Read read(const QString& path)
{
    const QFileInfo info(path);
    // exists() follows links and is false for a link whose target is gone. The second test keeps
    // such a link from being taken for a missing file.
    if (!info.exists() && !info.isSymLink())
        return {};
    QString error;
    const std::optional<QByteArray> bytes = AtomicFile::read(path, &error, FileBound::toolConfiguration());
    if (!bytes)
        return {Read::Status::Unreadable, {}, error};
    // Stateless makes a sequence cut off at the end of the text an error; otherwise the decoder
    // would hold it back for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoding takes place in this conversion to QString, so it must come before hasError()
    // although the text is not used.
    [[maybe_unused]] const QString text = decoder(*bytes);
    if (decoder.hasError())
        return {Read::Status::Unreadable, {}, QStringLiteral("不是 UTF-8 文本")};
    return {Read::Status::Ok, *bytes, {}};
}

QString notLocked(const FileLock& lock, const QString& path)
{
    qCWarning(lcAgentManager).noquote() << path << "left as it is:" << lock.error();
    // A busy lock is worth another try later, so only that text says so; the other one gives the
    // lock's own error.
    return lock.busy() ? QStringLiteral("另一个程序正在修改 %1（它所在文件夹的锁一直被占用），文件未修改，请稍后再试。").arg(path)
                       : QStringLiteral("无法给 %1 所在的文件夹加锁（%2），文件未修改。").arg(path, lock.error());
}

AtomicFile::Result write(const QString& path, const QByteArray& bytes)
{
    AtomicFile::Options options;
    // A missing folder is not created here; installOwnLines makes it beforehand through
    // ToolFolder.
    options.createParentDirs = false;
    return AtomicFile::write(path, bytes, options);
}

QString installOwnLines(const QString& path, const QString& tool, const std::function<Edited(const QByteArray&)>& edit,
                        const char* operation)
{
    const QString prefix = tool + QStringLiteral(" Hooks：");
    const QString folder = QFileInfo(path).absolutePath();
    QString folderError;
    // The folder comes before the lock, whose path is derived from it, and before the write, which
    // does not create it.
    if (!ToolFolder::create(folder, &folderError))
        return prefix + QStringLiteral("无法创建目录 ") + folder + QStringLiteral("：") + folderError;
    const FileLock lock(FileLock::folderLockPath(folder));
    if (!lock.held())
        return prefix + notLocked(lock, path);

    const Read current = read(path);
    if (current.status == Read::Status::Unreadable)
        return prefix + QStringLiteral("无法读取 ") + path + QStringLiteral("（") + current.error
               + QStringLiteral("），文件未修改。请检查该文件后再试。");
    // For a missing file the bytes are empty, so `edit` starts from an empty text and needs no
    // case of its own.
    const Edited next = edit(current.bytes);
    if (!next.text)
        return prefix + next.refusal;
    // An install that changes nothing does not write, so repeating it leaves the file alone.
    if (*next.text == current.bytes)
        return {};
    const AtomicFile::Result written = write(path, *next.text);
    if (written)
        return {};
    qCCritical(lcAgentManager, "%s: %s", operation, qUtf8Printable(written.error));
    return prefix + QStringLiteral("无法写入 ") + path + QStringLiteral("：") + written.error;
}

QString removeOwnLines(const QString& path, const std::function<QByteArray(const QByteArray&)>& strip, const Removal& texts)
{
    // A missing file is answered before the lock is asked for. A link without a target goes on to
    // the read.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return texts.notFound.arg(path);
    const FileLock lock(FileLock::folderLockPath(QFileInfo(path).absolutePath()));
    if (!lock.held())
        return notLocked(lock, path);
    const Read current = read(path);
    // Missing is refused here as well: the file may have gone between the first check and the
    // lock.
    if (current.status != Read::Status::Ok)
        return QStringLiteral("无法读取 ") + path + QStringLiteral("，请检查权限。");
    const QByteArray next = strip(current.bytes);
    if (next == current.bytes)
        return texts.nothingFound.arg(path);
    const QFileInfo file(path);
    // An empty `dropsFile` must be tested before it is called, since calling an empty
    // std::function throws. A link is written through the normal path instead, because remove()
    // would take the link and leave its target.
    if (texts.dropsFile && texts.dropsFile(next) && file.isFile() && !file.isSymLink()) {
        QFile made(path);
        if (!made.remove())
            return QStringLiteral("已生成移除后的内容，但无法删除 ") + path + QStringLiteral("：") + made.errorString();
        qCInfo(lcAgentManager, "%s", texts.logLine);
        return texts.removed.arg(path);
    }
    const AtomicFile::Result written = write(path, next);
    if (!written)
        return QStringLiteral("已生成移除后的内容，但无法写回 ") + path + QStringLiteral("：") + written.error;
    qCInfo(lcAgentManager, "%s", texts.logLine);
    return texts.removed.arg(path);
}

}  // namespace ToolTextFile
