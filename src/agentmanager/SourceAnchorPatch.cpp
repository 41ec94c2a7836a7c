/*
 * Patches a source file by swapping exact line-start anchors for new code, and takes such a patch
 * off again. patchFile() and undoFile() read the file, have patched() or unpatched() work out the
 * complete new text in memory, and write only when every replacement succeeded. The marker in the
 * text alone tells whether the patch is on, so one of the replacements has to bring it in.
 */
#include "agentmanager/SourceAnchorPatch.h"

#include "foundation/AtomicFile.h"

namespace {

// Where `needle` begins a line of `text`.
QList<qsizetype> lineStartsOf(const QByteArray& text, const QByteArray& needle)
{
    QList<qsizetype> found;
    // Going on from at + 1 also finds overlapping hits. Indented and mid-line hits do not count:
    // for "x = 1", a text with that line and an indented copy below it gives the one position 0.
    for (qsizetype at = text.indexOf(needle); at >= 0; at = text.indexOf(needle, at + 1)) {
        if (at == 0 || text[at - 1] == '\n')
            found << at;
    }
    return found;
}

// `text` with its one line-start occurrence of `from` replaced; nothing when there
// is not exactly one. `count` tells how many there were.
std::optional<QByteArray> replaceOnce(const QByteArray& text, const QByteArray& from, const QByteArray& to, qsizetype* count)
{
    const QList<qsizetype> found = lineStartsOf(text, from);
    if (count)
        *count = found.size();
    // Several hits are refused like none, since nothing tells which of them is meant.
    if (found.size() != 1)
        return std::nullopt;
    QByteArray out = text;
    out.replace(found.first(), from.size(), to);
    return out;
}

QString fileError(const QString& what, const QString& path, const QString& error)
{
    return what + path + QStringLiteral("：") + error;
}

}  // namespace

SourceAnchorPatch::SourceAnchorPatch(QByteArray marker, QList<Replacement> replacements, QString friendlyName)
    : m_marker(std::move(marker)), m_replacements(std::move(replacements)), m_friendlyName(std::move(friendlyName))
{
}

QString SourceAnchorPatch::backupPath(const QString& path) { return path + QStringLiteral(".qivlet.bak"); }

// Each replacement works on the result of the one before, so its anchor must be unique at that
// step and may lie in code just inserted. anchorMissing is only ever set to true, also for a
// repeated anchor, so the caller has to start it at false.
std::optional<QByteArray> SourceAnchorPatch::patched(const QByteArray& text, QString* error, bool* anchorMissing) const
{
    QByteArray out = text;
    for (const Replacement& pair : m_replacements) {
        qsizetype count = 0;
        std::optional<QByteArray> next = replaceOnce(out, pair.anchor, pair.replacement, &count);
        if (!next) {
            if (anchorMissing)
                *anchorMissing = true;
            if (error)
                *error = count == 0 ? QStringLiteral("未在 ") + m_friendlyName
                                          + QStringLiteral(" 中找到可替换的上游锚点，可能是 kimi-cli 版本已变。")
                                    : QStringLiteral("在 ") + m_friendlyName + QStringLiteral(" 中上游锚点出现了 ")
                                          + QString::number(count)
                                          + QStringLiteral(" 次（应为 1 次），可能是 kimi-cli 版本已变，未修改该文件。");
            return std::nullopt;
        }
        out = std::move(*next);
    }
    return out;
}

// Goes through the replacements from last to first, because a later one may have changed what an
// earlier one put in.
std::optional<QByteArray> SourceAnchorPatch::unpatched(const QByteArray& text) const
{
    QByteArray out = text;
    for (auto pair = m_replacements.crbegin(); pair != m_replacements.crend(); ++pair) {
        std::optional<QByteArray> next = replaceOnce(out, pair->replacement, pair->anchor, nullptr);
        if (!next)
            return std::nullopt;
        out = std::move(*next);
    }
    // A marker still present means that code of the patch is left over, so the result does not
    // pass as the original.
    return out.contains(m_marker) ? std::nullopt : std::optional<QByteArray>(out);
}

QString SourceAnchorPatch::changedByHand(const QString& path) const
{
    return QStringLiteral("无法还原 ") + m_friendlyName + QStringLiteral("：插入的代码已被改动。可用备份 ") + backupPath(path)
           + QStringLiteral(" 手动恢复。");
}

SourceAnchorPatch::Outcome SourceAnchorPatch::patchFile(const QString& path, const SourceAnchorPatch* earlier) const
{
    QString error;
    const std::optional<QByteArray> text = AtomicFile::read(path, &error);
    if (!text)
        return {std::nullopt, fileError(QStringLiteral("无法读取 "), path, error)};
    // Tested before anything is written, so a repeated run leaves both the file and its backup
    // untouched.
    if (text->contains(m_marker))
        return {KimiCliPatchStatus::alreadyPatched, {}};
    // The earlier patch comes off in memory only: the file is either as it was or
    // patched anew, never upstream in between.
    std::optional<QByteArray> upstream = text;
    if (earlier && text->contains(earlier->m_marker)) {
        upstream = earlier->unpatched(*text);
        // The earlier patch words this message, so that it carries its own friendly name.
        if (!upstream)
            return {std::nullopt, earlier->changedByHand(path)};
    }
    bool anchorMissing = false;
    const std::optional<QByteArray> next = patched(*upstream, &error, &anchorMissing);
    if (!next)
        return {std::nullopt, error, anchorMissing};

    AtomicFile::Options options;
    options.newFileMode = AtomicFile::NewFileMode::Public;
    options.createParentDirs = false;
    // The backup is written first, so that a failure here leaves the file unchanged. It gets the
    // upstream text, which differs from the bytes just read when an earlier patch was taken off.
    if (const AtomicFile::Result backup = AtomicFile::write(backupPath(path), *upstream, options); !backup)
        return {std::nullopt, fileError(QStringLiteral("无法备份 "), path, backup.error)};
    if (const AtomicFile::Result written = AtomicFile::write(path, *next, options); !written)
        return {std::nullopt, fileError(QStringLiteral("无法写入 "), path, written.error)};
    return {KimiCliPatchStatus::patchedNow, {}};
}

// Works back from the file's present text and not from the backup, so edits made elsewhere in the
// file since the patch survive.
SourceAnchorPatch::Undone SourceAnchorPatch::undoFile(const QString& path) const
{
    QString error;
    const std::optional<QByteArray> text = AtomicFile::read(path, &error);
    if (!text)
        return {false, false, fileError(QStringLiteral("无法读取 "), path, error)};
    // Without the marker there is nothing to undo: this is a success, and the second value says
    // that the file was not changed.
    if (!text->contains(m_marker))
        return {true, false, {}};
    const std::optional<QByteArray> original = unpatched(*text);
    if (!original)
        return {false, false, changedByHand(path)};
    AtomicFile::Options options;
    options.createParentDirs = false;
    if (const AtomicFile::Result written = AtomicFile::write(path, *original, options); !written)
        return {false, false, fileError(QStringLiteral("无法写入 "), path, written.error)};
    return {true, true, {}};
}
