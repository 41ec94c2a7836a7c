/*
 * Moves a permission file between the user's version and a relaxed one, with the restore record on
 * disk as the only memory between processes. That record is either a snapshot of the file or a
 * marker that there was none; applyRelaxed() creates it before its first change and
 * restoreIfNeeded() uses it up. Both work under the folder's lock, while read() takes none and
 * only looks.
 */
#include "agent/CursorLeverSync.h"

#include "agent/HookSupport.h"
#include "foundation/AtomicFile.h"
#include "foundation/FileLock.h"
#include "foundation/JsonObjectFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// lstat() does not follow links, so a symbolic link whose target is gone still counts as existing
// and is not mistaken for "no file".
bool exists(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

std::optional<QJsonObject> loadObject(const QString& path)
{
    JsonObjectFile::Contents contents = JsonObjectFile::load(path);
    if (!contents.loaded())
        return std::nullopt;
    return std::move(contents.object);
}

// Must be called right after the failing system call, before another call can overwrite errno.
QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

}  // namespace

CursorLeverSync::CursorLeverSync(Config config) : m_config(std::move(config)) {}

QString CursorLeverSync::snapshotPath() const { return m_config.targetPath + QStringLiteral(".qivlet.lever0.bak"); }

void CursorLeverSync::explain(const QString& text) const
{
    HookSupport::writeStandardError((m_config.typeName + QStringLiteral(": ") + text).toUtf8() + '\n');
}

void CursorLeverSync::applyRelaxed() const
{
    const QString target = m_config.targetPath;
    const QString folder = QFileInfo(target).absolutePath();
    // The folder has to be there first, because the lock path is derived from it.
    QDir().mkpath(folder);
    const FileLock lock(FileLock::folderLockPath(folder));
    const QString leftAlone = QStringLiteral("未放宽 ") + target + QStringLiteral("，原文件保持不变（没有恢复用的快照或标记就不改动）");
    if (!lock.held()) {
        explain(QStringLiteral("无法加锁 ") + lock.error());
        explain(leftAlone);
        return;
    }

    const QString snapshot = snapshotPath();
    // The record is taken only when there is none. On a later relax the target already holds
    // relaxed rules, and copying it again would overwrite the user's original.
    if (!exists(snapshot) && !exists(m_config.markerPath)) {
        if (!exists(target)) {
            // The marker is an empty file; its existence is the whole message.
            const AtomicFile::Result marked = AtomicFile::write(m_config.markerPath, {});
            if (!marked) {
                explain(QStringLiteral("无法写入标记 ") + marked.error);
                explain(leftAlone);
                return;
            }
        } else {
            QString error;
            const std::optional<QByteArray> original = AtomicFile::read(target, &error);
            struct stat st {};
            // Starts as a failure carrying the read error, so an unreadable target reaches the
            // failure branch below without a case of its own.
            AtomicFile::Result copied{false, error};
            if (original && ::stat(QFile::encodeName(target).constData(), &st) == 0) {
                copied = AtomicFile::write(snapshot, *original, {.replaceUnreadable = true});
                // The snapshot later becomes the target by rename, so it must carry the original's
                // mode. The mask drops the file type bits: 0100600 becomes 0600.
                if (copied && ::chmod(QFile::encodeName(snapshot).constData(), st.st_mode & 07777) != 0)
                    copied = {false, systemError()};
            } else if (original) {
                copied.error = systemError();
            }
            if (!copied) {
                QFile::remove(snapshot);  // a partial record would restore the wrong bytes
                explain(m_config.backupFailure + copied.error);
                explain(leftAlone);
                return;
            }
        }
    }

    // A restore record is in place from here on, so even an unreadable file may be replaced.
    QJsonObject root = loadObject(target).value_or(QJsonObject());
    // Runs on every relax, not just the first, so rules removed from the file in the meantime come
    // back.
    m_config.merge(root);
    const AtomicFile::Options options{.newFileMode = AtomicFile::NewFileMode::Public, .replaceUnreadable = true};
    if (!AtomicFile::write(target, JsonObjectFile::serialise(root), options))
        explain(QStringLiteral("无法写回 ") + target + m_config.writeFailureSuffix);
}

void CursorLeverSync::restoreIfNeeded() const
{
    const QString target = m_config.targetPath;
    const QString folder = QFileInfo(target).absolutePath();
    // Without the folder there is nothing to restore, and unlike relaxing, this path does not
    // create it.
    if (!QFileInfo(folder).isDir())
        return;
    const FileLock lock(FileLock::folderLockPath(folder));
    if (!lock.held()) {
        explain(m_config.restoreFailure + lock.error());
        return;
    }
    const QString snapshot = snapshotPath();
    // The marker takes precedence: if a snapshot exists too, it is deleted and not restored.
    if (exists(m_config.markerPath)) {
        // The file goes before its marker: a failure leaves the record for the next restore.
        if (exists(target) && !QFile::remove(target))
            return;
        QFile::remove(m_config.markerPath);
        QFile::remove(snapshot);
        return;
    }
    // No record means the file was not relaxed or is already restored, so repeated calls do
    // nothing.
    if (!exists(snapshot))
        return;
    // One rename: there is never a moment without the file.
    if (::rename(QFile::encodeName(snapshot).constData(), QFile::encodeName(target).constData()) != 0)
        explain(m_config.restoreFailure + systemError());
}

// These checks follow links, unlike exists() above, so a dangling link is reported as missing.
// With no lock held, the fields may reflect slightly different moments if another hook is at work.
CursorLeverSync::Reading CursorLeverSync::read() const
{
    Reading reading;
    reading.targetExists = QFileInfo::exists(m_config.targetPath);
    reading.snapshotExists = QFileInfo::exists(snapshotPath());
    reading.markerExists = QFileInfo::exists(m_config.markerPath);
    if (reading.targetExists)
        reading.root = loadObject(m_config.targetPath);
    return reading;
}

QStringList CursorLeverSync::stringArray(const QJsonValue& value)
{
    QStringList list;
    for (const QJsonValue& element : value.toArray()) {
        if (element.isString())
            list << element.toString();
    }
    return list;
}

QStringList CursorLeverSync::withEntries(QStringList list, const QStringList& entries)
{
    for (const QString& entry : entries) {
        // Entries appended earlier in this loop are seen as well, so a repeat within entries is
        // added once; repeats already in the list stay.
        if (!list.contains(entry))
            list << entry;
    }
    return list;
}
