/*
 * Keeps the configuration and the record of what the keyboard holds as JSON in the user defaults.
 * A load completes the modes, migrates them and passes a changed result to saveEdit(), so a
 * migration is merged with other copies' changes just as an edit is. The merge runs inside
 * updateData(), on the value found there rather than on one read earlier. Values that cannot be
 * read go to UnreadableValueBackup before they are written over. Saving a configuration also
 * publishes its tool keys.
 */
#include "studio/QivletStudioStore.h"

#include "foundation/UserDefaults.h"
#include "platform/KeyboardToolKeyRecord.h"
#include "platform/KeyboardToolKeys.h"
#include "studio/QivletStudioMigration.h"
#include "studio/StudioDraftMerge.h"
#include "studio/StudioFactoryKeys.h"
#include "studio/UnreadableValueBackup.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

QivletStudioStore::QivletStudioStore() : m_defaults(UserDefaults::standard()) {}

QivletStudioStore::QivletStudioStore(UserDefaults& defaults) : m_defaults(defaults) {}

std::optional<QivletStudioDraft> QivletStudioStore::read(QString* error) const
{
    // The callers ask contains() first, so no bytes here means that the key holds something other
    // than data. `error` is written unchecked and must not be null.
    const auto bytes = m_defaults.data(kKey);
    if (!bytes) {
        *error = QStringLiteral("not a data value");
        return std::nullopt;
    }
    return QivletStudioDraft::fromJsonBytes(*bytes, error);
}

std::optional<QivletStudioDraft> QivletStudioStore::load(bool* setAside) const
{
    if (setAside)
        *setAside = false;
    // An absent value is no failure: nothing is returned and `setAside` stays false.
    if (!m_defaults.contains(kKey))
        return std::nullopt;
    QString error;
    auto draft = read(&error);
    if (!draft) {
        UnreadableValueBackup::keep(m_defaults, kKey, error);
        if (setAside)
            *setAside = true;
        return std::nullopt;
    }

    // Serves as the base of the save below, so that only the migration's changes count as edits.
    // If modes were missing and nothing else changed, both sides are equal and the completed list
    // is not written back.
    const QivletStudioDraft completed = withEveryMode(*draft);
    QivletStudioDraft migrated = QivletStudioMigration::withEscapeClaudeReject(migratedDraft(completed));
    // Saved as an edit, so that what another copy saves meanwhile stays.
    if (migrated != completed)
        return saveEdit(completed, migrated).draft;
    // An earlier version saved it without its tool keys for the daemon.
    KeyboardToolKeys::publish(m_defaults, StudioFactoryKeys::toolKeysOf(migrated));
    return migrated;
}

QivletStudioDraft QivletStudioStore::withEveryMode(QivletStudioDraft draft)
{
    // Missing modes go to the end in slot order and the stored ones stay where they are: a list
    // holding only mode 2 becomes 2, 0, 1, 3.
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
    const std::optional<KeyboardToolKeyRecord> toolKeys = KeyboardToolKeyRecord::load(m_defaults);
    // Brings the record in line with the tool keys that were written apart from it. It uses
    // peek(), not load(), so that reading the record does not save the configuration.
    const auto withToolKeys = [&](StudioSyncRecord record) {
        if (toolKeys && toolKeys->keys)
            record.draft = StudioFactoryKeys::withToolKeysWritten(record.draft, peek().value_or(QivletStudioDraft::defaultDraft()),
                                                                  *toolKeys->keys);
        return record;
    };
    if (!m_defaults.contains(kSyncRecordKey)) {
        // The daemon wrote the tool keys of a keyboard the studio never wrote.
        if (toolKeys && toolKeys->keys)
            return withToolKeys(StudioSyncRecord::asShipped());
        return std::nullopt;
    }
    // Stands for the case without bytes, where the parser that would give a reason is not called.
    QString error = QStringLiteral("not a data value");
    const auto bytes = m_defaults.data(kSyncRecordKey);
    std::optional<StudioSyncRecord> record = bytes ? StudioSyncRecord::fromJsonBytes(*bytes, &error) : std::nullopt;
    if (!record) {
        UnreadableValueBackup::keep(m_defaults, kSyncRecordKey, error);
        if (unreadable)
            *unreadable = true;
        return std::nullopt;
    }
    // The stored record keeps its old form; the migrated one is only returned.
    record->draft = migratedDraft(withEveryMode(record->draft));
    return withToolKeys(*record);
}

void QivletStudioStore::saveSyncRecord(const StudioSyncRecord& record) const
{
    m_defaults.setData(kSyncRecordKey, record.toJsonBytes());
}

QivletStudioStore::RecordKept QivletStudioStore::saveSyncRecordUnlessStored(const StudioSyncRecord& record) const
{
    bool none = true;
    const bool done = m_defaults.updateData(kSyncRecordKey, [&](const std::optional<QByteArray>& stored) -> std::optional<QByteArray> {
        none = !stored;
        return none ? std::optional<QByteArray>(record.toJsonBytes()) : std::nullopt;
    });
    // Has to be asked first: if the update did not run, `none` still has its initial true and
    // would be reported as ours.
    if (!done)
        return RecordKept::none;
    return none ? RecordKept::ours : RecordKept::theirs;
}

// Writes without merging, so whatever another copy saved meanwhile is replaced; saveEdit() is the
// way to keep it.
void QivletStudioStore::save(const QivletStudioDraft& draft) const
{
    QString error;
    if (m_defaults.contains(kKey) && !read(&error))
        UnreadableValueBackup::keep(m_defaults, kKey, error);
    m_defaults.setData(kKey, draft.toJsonBytes());
    KeyboardToolKeys::publish(m_defaults, StudioFactoryKeys::toolKeysOf(draft));
}

QivletStudioDraft QivletStudioStore::migratedDraft(const QivletStudioDraft& draft)
{
    return QivletStudioMigration::migratedDraft(draft);
}

// Gives stored bytes the same form that load() returns. saveEdit() relies on this: otherwise a
// mode completed or migrated in `base` would look like a change made by the other copy.
std::optional<QivletStudioDraft> QivletStudioStore::asLoaded(const QByteArray& bytes, QString* error)
{
    const std::optional<QivletStudioDraft> draft = QivletStudioDraft::fromJsonBytes(bytes, error);
    if (!draft)
        return std::nullopt;
    return QivletStudioMigration::withEscapeClaudeReject(migratedDraft(withEveryMode(*draft)));
}

std::optional<QivletStudioDraft> QivletStudioStore::peek() const
{
    const std::optional<QByteArray> bytes = m_defaults.data(kKey);
    QString error;
    return bytes ? asLoaded(*bytes, &error) : std::nullopt;
}

std::optional<QByteArray> QivletStudioStore::storedBytes() const { return m_defaults.data(kKey); }

QivletStudioStore::EditSave QivletStudioStore::saveEdit(const QivletStudioDraft& base, const QivletStudioDraft& edited) const
{
    EditSave result{edited, {}, {}, true};
    std::optional<QivletStudioDraft> conflicting;
    // Twice at most: a value that turned unreadable between the check and the lock is
    // kept aside, then written over.
    for (int attempt = 0; attempt < 2; ++attempt) {
        QString error;
        if (m_defaults.contains(kKey) && !read(&error))
            UnreadableValueBackup::keep(m_defaults, kKey, error);
        bool unreadable = false;
        // A second attempt starts afresh, with nothing left over from the first.
        result = {edited, {}, {}, true};
        conflicting.reset();
        result.stored = m_defaults.updateData(kKey, [&](const std::optional<QByteArray>& stored) -> std::optional<QByteArray> {
            // With nothing stored, the other side equals `base`: there is nothing to bring in and
            // the edit goes through as it is.
            std::optional<QivletStudioDraft> theirs = base;
            if (stored) {
                QString why;
                theirs = asLoaded(*stored, &why);
                // The first attempt leaves the unreadable value in place, so that the loop can
                // come round and back it up. On the second, `theirs` stays empty, `base` stands in
                // for it and the value is written over.
                if (!theirs && attempt == 0) {
                    unreadable = true;
                    return std::nullopt;
                }
            }
            StudioDraftMerge::Result merged = StudioDraftMerge::merge(base, edited, theirs.value_or(base));
            result.draft = std::move(merged.draft);
            result.taken = std::move(merged.taken);
            result.conflicts = std::move(merged.conflicts);
            if (!result.conflicts.isEmpty())
                conflicting = theirs;
            const QByteArray bytes = result.draft.toJsonBytes();
            // Bytes are compared, not configurations: a stored value in an older form is rewritten
            // even if it means the same.
            return stored == bytes ? std::nullopt : std::optional(bytes);
        });
        if (!unreadable)
            break;
    }
    // Done after the update has returned, because the backup makes an updateData() call of its
    // own.
    if (conflicting)
        keepOtherCopyBackup(*conflicting, result.conflicts);
    // Skipped when the file could not be written, so that the published tool keys do not run ahead
    // of the stored configuration.
    if (result.stored)
        KeyboardToolKeys::publish(m_defaults, StudioFactoryKeys::toolKeysOf(result.draft));
    return result;
}

void QivletStudioStore::keepOtherCopyBackup(const QivletStudioDraft& theirs, const QList<StudioDraftPart>& parts) const
{
    QStringList labels;
    for (const StudioDraftPart& part : parts)
        labels << part.label();
    const QJsonObject entry{{QStringLiteral("savedAt"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
                            {QStringLiteral("parts"), QJsonArray::fromStringList(labels)},
                            {QStringLiteral("draft"), theirs.toJson()}};
    m_defaults.updateData(kOtherCopyBackupKey, [&entry](const std::optional<QByteArray>& stored) {
        // A stored value that is not a JSON array reads as an empty one, and the list starts again
        // with this entry.
        QJsonArray kept = stored ? QJsonDocument::fromJson(*stored).array() : QJsonArray();
        kept.append(entry);
        // With 20 entries stored, the new one makes 21 and the oldest, at the front, is dropped.
        while (kept.size() > kOtherCopyBackupsKept)
            kept.removeFirst();
        return std::optional(QJsonDocument(kept).toJson(QJsonDocument::Compact));
    });
}

QList<QivletStudioStore::OtherCopyBackup> QivletStudioStore::otherCopyBackups() const
{
    QList<OtherCopyBackup> backups;
    const std::optional<QByteArray> bytes = m_defaults.data(kOtherCopyBackupKey);
    if (!bytes)
        return backups;
    for (const QJsonValue& value : QJsonDocument::fromJson(*bytes).array()) {
        const QJsonObject entry = value.toObject();
        const std::optional<QivletStudioDraft> draft = QivletStudioDraft::fromJson(entry.value(QStringLiteral("draft")));
        // One bad entry is passed over and the rest are still listed.
        if (!draft)
            continue;
        QStringList parts;
        for (const QJsonValue& part : entry.value(QStringLiteral("parts")).toArray())
            parts << part.toString();
        // The configuration is completed but not migrated. An entry without a readable time is
        // listed with an invalid QDateTime.
        backups.append({QDateTime::fromString(entry.value(QStringLiteral("savedAt")).toString(), Qt::ISODateWithMs), parts,
                        withEveryMode(*draft)});
    }
    return backups;
}
