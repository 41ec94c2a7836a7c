/*
 * Switches a configuration file between the user's own version and a relaxed one, with the state
 * held on disk so that separate hook processes agree on it. A snapshot beside the target means
 * that the original was saved; the marker means that there was no file. applyRelaxed creates one
 * of these records before its first change and then merges; restoreIfNeeded uses the record up,
 * which lets the next relax start afresh. Both work under the same folder lock, and the caller's
 * merge function supplies the rules that are added.
 */
#include "hook/CursorLeverSync.h"

#include "base/ExclusiveLock.h"
#include "base/FileContents.h"
#include "base/RegularFile.h"
#include "base/PathNames.h"
#include "hook/HookSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace {

// Reads errno, so it has to be called right after the failing system call, before another call can
// overwrite the value.
std::string systemError() { return FileContents::errorText(errno); }

}  // namespace

CursorLeverSync::CursorLeverSync(Config config) : m_config(std::move(config)) {}

CursorLeverSync CursorLeverSync::inCursorFolder(std::string typeName, std::string targetPath, const char* markerName,
                                                const std::string& what, std::string writeFailureSuffix,
                                                std::function<void(HookJson&)> merge)
{
    return CursorLeverSync({
        .typeName = std::move(typeName),
        .targetPath = std::move(targetPath),
        .markerPath = PathNames::join(PathNames::cursorDir(), markerName),
        .backupFailure = "无法备份原 " + what + ": ",
        .writeFailureSuffix = std::move(writeFailureSuffix),
        .restoreFailure = "无法从快照恢复 " + what + ": ",
        .merge = std::move(merge),
    });
}

HookJson CursorLeverSync::diagnosticRecord(const Reading& reading, const RecordKeys& keys) const
{
    return HookJson{
        {keys.path, targetPath()},
        {keys.exists, reading.targetExists},
        {"lever0SnapshotBakExists", reading.snapshotExists},
        {keys.marker, reading.markerExists},
    };
}

std::string CursorLeverSync::snapshotPath() const { return m_config.targetPath + ".qivlet.lever0.bak"; }

void CursorLeverSync::explain(const std::string& text) const
{
    HookSupport::writeStandardError(m_config.typeName + ": " + text + '\n');
}

// Runs in a fixed order: folder, lock, restore record, merge, write. It returns early if the lock
// or the record cannot be had, and the target is then unchanged. Repeated calls are expected and
// merge again without taking a new record.
void CursorLeverSync::applyRelaxed(ExclusiveLock::Clock::time_point lockBy) const
{
    const std::string& target = m_config.targetPath;
    const std::string folder = PathNames::folderOf(target);
    FileContents::makeFolders(folder);
    const ExclusiveLock lock(ExclusiveLock::folderLockPath(folder), lockBy);
    const std::string leftAlone = "未放宽 " + target + "，原文件保持不变（没有恢复用的快照或标记就不改动）";
    if (!lock.held()) {
        explain("无法加锁 " + lock.error());
        explain(lock.busy() ? "未放宽 " + target + "，原文件保持不变（hook 的时限内没有等到锁）" : leftAlone);
        return;
    }

    const std::string snapshot = snapshotPath();
    // Either record means that an earlier call has already relaxed the file. Copying again at that
    // point would store the relaxed contents as the user's original.
    if (!FileContents::present(snapshot) && !FileContents::present(m_config.markerPath)) {
        if (!FileContents::present(target)) {
            // The marker is written empty because its presence alone carries the information.
            const FileContents::Result marked = FileContents::write(m_config.markerPath, {});
            if (!marked) {
                explain("无法写入标记 " + marked.error);
                explain(leftAlone);
                return;
            }
        } else {
            const RegularFile::Contents original = RegularFile::read(target, FileBound::toolConfiguration(), lockBy);
            struct stat st {};
            // Starts out as a failure with the read's error, so an unreadable original falls
            // through to the common failure branch below.
            FileContents::Result copied{false, original.error};
            if (original.ok() && ::stat(target.c_str(), &st) == 0) {
                copied = FileContents::write(snapshot, original.bytes, {.replaceUnreadable = true});
                // Restoring renames the snapshot over the target, so the snapshot must carry the
                // original's permission bits. The mask drops the file type: a mode of 0100600
                // leaves 0600.
                if (copied && ::chmod(snapshot.c_str(), st.st_mode & 07777) != 0)
                    copied = {false, systemError()};
            } else if (original.ok()) {
                copied.error = systemError();
            }
            if (!copied) {
                ::unlink(snapshot.c_str());  // a partial record would restore the wrong bytes
                explain(m_config.backupFailure + copied.error);
                explain(leftAlone);
                return;
            }
        }
    }

    // A restore record is in place from here on, so even an unreadable file may be replaced.
    HookJson root = HookJsonText::loadObjectFile(target).value_or(HookJson::object());
    // The root is an empty object when the target is missing or does not load, so a merge function
    // has to cope with absent keys.
    m_config.merge(root);
    const FileContents::Options options{.newFileMode = FileContents::NewFileMode::Public, .replaceUnreadable = true};
    if (!FileContents::write(target, HookJsonText::pretty(root), options))
        explain("无法写回 " + target + m_config.writeFailureSuffix);
}

void CursorLeverSync::restoreIfNeeded(ExclusiveLock::Clock::time_point lockBy) const
{
    const std::string& target = m_config.targetPath;
    const std::string folder = PathNames::folderOf(target);
    // Without the folder there is neither a target nor a record, and unlike relaxing, a restore
    // does not create it.
    if (!FileContents::isFolder(folder))
        return;
    const ExclusiveLock lock(ExclusiveLock::folderLockPath(folder), lockBy);
    if (!lock.held()) {
        explain(m_config.restoreFailure + lock.error());
        return;
    }
    const std::string snapshot = snapshotPath();
    // The marker is tested first and wins over a snapshot: the user had no file, so the target is
    // removed instead of replaced.
    if (FileContents::present(m_config.markerPath)) {
        // The file goes before its marker: a failure leaves the record for the next restore.
        if (FileContents::present(target) && ::unlink(target.c_str()) != 0)
            return;
        ::unlink(m_config.markerPath.c_str());
        ::unlink(snapshot.c_str());
        return;
    }
    // With neither record the file was not relaxed or has already been restored, so calling this
    // again and again changes nothing.
    if (!FileContents::present(snapshot))
        return;
    // One rename: there is never a moment without the file.
    if (::rename(snapshot.c_str(), target.c_str()) != 0)
        explain(m_config.restoreFailure + systemError());
}

// Takes no lock, so the flags and the root may stem from different moments while another hook is
// at work. That is enough for a log record, but not for deciding on a change.
CursorLeverSync::Reading CursorLeverSync::read() const
{
    Reading reading;
    reading.targetExists = FileContents::exists(m_config.targetPath);
    reading.snapshotExists = FileContents::exists(snapshotPath());
    reading.markerExists = FileContents::exists(m_config.markerPath);
    if (reading.targetExists)
        reading.root = HookJsonText::loadObjectFile(m_config.targetPath);
    return reading;
}

std::vector<std::string> CursorLeverSync::stringArray(const HookJson& value)
{
    std::vector<std::string> list;
    if (!value.is_array())
        return list;
    for (const HookJson& element : value) {
        if (element.is_string())
            list.push_back(element.get<std::string>());
    }
    return list;
}

// Compares whole strings, so {"git", "jq"} with the entries {"cd", "git"} becomes {"git", "jq",
// "cd"}. Merging the result again adds nothing, and the order and duplicates of the given list
// stay.
std::vector<std::string> CursorLeverSync::withEntries(std::vector<std::string> list, const std::vector<std::string>& entries)
{
    for (const std::string& entry : entries) {
        if (std::find(list.begin(), list.end(), entry) == list.end())
            list.push_back(entry);
    }
    return list;
}
