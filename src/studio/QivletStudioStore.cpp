#include "studio/QivletStudioStore.h"

#include "foundation/UserDefaults.h"
#include "studio/QivletStudioMigration.h"
#include "studio/UnreadableValueBackup.h"

#include <algorithm>

QivletStudioStore::QivletStudioStore() : m_defaults(UserDefaults::standard()) {}

QivletStudioStore::QivletStudioStore(UserDefaults& defaults) : m_defaults(defaults) {}

std::optional<QivletStudioDraft> QivletStudioStore::read(QString* error) const
{
    const auto bytes = m_defaults.data(kKey);
    if (!bytes) {
        *error = QStringLiteral("not a data value");
        return std::nullopt;
    }
    return QivletStudioDraft::fromJsonBytes(*bytes, error);
}

std::optional<QivletStudioDraft> QivletStudioStore::load() const
{
    if (!m_defaults.contains(kKey))
        return std::nullopt;
    QString error;
    auto draft = read(&error);
    if (!draft) {
        UnreadableValueBackup::keep(m_defaults, kKey, error);
        return std::nullopt;
    }

    const QivletStudioDraft completed = withEveryMode(*draft);
    QivletStudioDraft migrated = QivletStudioMigration::withEscapeClaudeReject(migratedDraft(completed));
    if (migrated != completed)
        save(migrated);
    return migrated;
}

QivletStudioDraft QivletStudioStore::withEveryMode(QivletStudioDraft draft)
{
    for (QivletModeSlot slot : QivletModeSlots::allCases) {
        const bool present = std::any_of(draft.modes.cbegin(), draft.modes.cend(),
                                         [slot](const QivletModeDraft& m) { return m.mode == slot; });
        if (!present)
            draft.modes.append(QivletModeDraft::defaultFor(slot));
    }
    return draft;
}

std::optional<StudioSyncRecord> QivletStudioStore::loadSyncRecord(bool* unreadable) const
{
    if (unreadable)
        *unreadable = false;
    if (!m_defaults.contains(kSyncRecordKey))
        return std::nullopt;
    QString error = QStringLiteral("not a data value");
    const auto bytes = m_defaults.data(kSyncRecordKey);
    std::optional<StudioSyncRecord> record = bytes ? StudioSyncRecord::fromJsonBytes(*bytes, &error) : std::nullopt;
    if (!record) {
        UnreadableValueBackup::keep(m_defaults, kSyncRecordKey, error);
        if (unreadable)
            *unreadable = true;
        return std::nullopt;
    }
    record->draft = migratedDraft(withEveryMode(record->draft));
    return record;
}

void QivletStudioStore::saveSyncRecord(const StudioSyncRecord& record) const
{
    m_defaults.setData(kSyncRecordKey, record.toJsonBytes());
}

void QivletStudioStore::save(const QivletStudioDraft& draft) const
{
    QString error;
    if (m_defaults.contains(kKey) && !read(&error))
        UnreadableValueBackup::keep(m_defaults, kKey, error);
    m_defaults.setData(kKey, draft.toJsonBytes());
}

QivletStudioDraft QivletStudioStore::migratedDraft(const QivletStudioDraft& draft)
{
    return QivletStudioMigration::migratedDraft(draft);
}
