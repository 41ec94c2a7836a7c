#include "studio/StudioSharedDraft.h"

#include "studio/StudioDraftMerge.h"
#include "studio/UnreadableValueBackup.h"

#include <utility>

StudioSharedDraft::StudioSharedDraft(UserDefaults& defaults, const QivletStudioDraft& loaded)
    : m_store(defaults), m_base(loaded), m_baseBytes(m_store.storedBytes())
{
}

StudioSharedDraft::Outcome StudioSharedDraft::save(const QivletStudioDraft& edited)
{
    // A part edited here is this copy's own from now on.
    for (qsizetype i = m_taken.size() - 1; i >= 0; --i)
        if (StudioDraftMerge::differs(edited, m_base, m_taken[i]))
            m_taken.removeAt(i);
    m_saving = true;
    const QivletStudioStore::EditSave saved = m_store.saveEdit(m_base, edited);
    m_saving = false;
    // What could not be stored stays to be brought together at the next save.
    m_owesSave = !saved.stored;
    if (saved.stored) {
        // What the save left stored; read back, it could already be another copy's next save.
        m_base = saved.draft;
        m_baseBytes = saved.draft.toJsonBytes();
    }
    for (const StudioDraftPart& part : saved.taken)
        if (!m_taken.contains(part))
            m_taken.append(part);
    return {saved.draft, notice(edited, saved)};
}

std::optional<StudioSharedDraft::Outcome> StudioSharedDraft::takeStored(const QivletStudioDraft& shown)
{
    if (m_saving)
        return std::nullopt;
    const std::optional<QByteArray> bytes = m_store.storedBytes();
    if (bytes == m_baseBytes)
        return std::nullopt;
    // Removed or unreadable: nothing to bring in; the next save writes what is shown.
    if (!bytes || !m_store.peek()) {
        m_baseBytes = bytes;
        return std::nullopt;
    }
    Outcome outcome = save(shown);
    if (outcome.draft == shown && outcome.notice.isEmpty())
        return std::nullopt;
    return outcome;
}

QString StudioSharedDraft::savingElsewhereText()
{
    return QStringLiteral("另一个窗口正在保存设置；这里的更改已保留，稍后自动存入。");
}

QString StudioSharedDraft::setAsideText()
{
    return QStringLiteral("保存的键盘配置无法读取，已另存为设置中的 ") + UnreadableValueBackup::backupKey(QivletStudioStore::kKey)
           + QStringLiteral("，这里显示的是默认配置。");
}

void StudioSharedDraft::markWritten(const QList<StudioDraftPart>& parts)
{
    for (const StudioDraftPart& part : parts)
        m_taken.removeAll(part);
}

QString StudioSharedDraft::writtenFromOtherCopy(const QList<StudioDraftPart>& parts)
{
    if (parts.isEmpty())
        return {};
    return QStringLiteral("其中 ") + StudioDraftPart::labels(parts) + QStringLiteral(" 来自另一个窗口保存的更改。");
}

QString StudioSharedDraft::notice(const QivletStudioDraft& shown, const QivletStudioStore::EditSave& saved) const
{
    QString text;
    if (!saved.taken.isEmpty()) {
        // Where this copy's own value was set aside by the other's save, it says so.
        bool keptAside = false;
        const QList<QivletStudioStore::OtherCopyBackup> backups = m_store.otherCopyBackups();
        for (const StudioDraftPart& part : saved.taken)
            for (const auto& backup : backups)
                keptAside = keptAside
                            || (backup.parts.contains(part.label()) && !StudioDraftMerge::differs(backup.draft, shown, part));
        text = QStringLiteral("已换成另一个窗口保存的 ") + StudioDraftPart::labels(saved.taken)
               + (keptAside ? QStringLiteral("（两边都改了，这里原来的已存为备份）。") : QStringLiteral("。"));
    }
    if (!saved.conflicts.isEmpty())
        text += StudioDraftPart::labels(saved.conflicts)
                + QStringLiteral(" 在另一个窗口也改了：这里的更改保留，那边的已存为备份。");
    return text;
}
