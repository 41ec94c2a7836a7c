#pragma once

#include "studio/QivletStudioDraft.h"
#include "studio/StudioDraftPart.h"
#include "studio/StudioSyncRecord.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class UserDefaults;

// The studio configuration in the user defaults, as compact JSON data under
// "qivlet.studio.draft.v1", and beside it what the keyboard holds of it under
// "qivlet.studio.lastSynced.v1". Keeps nothing in memory: every load reads again.
// The user's copies of the application share the file: an edit is saved with
// saveEdit(), which brings in what another copy saved meanwhile, part by part.
class QivletStudioStore {
public:
    static inline const QString kKey = QStringLiteral("qivlet.studio.draft.v1");
    static inline const QString kSyncRecordKey = QStringLiteral("qivlet.studio.lastSynced.v1");
    // The other copy's configuration where an edit here and one there changed the same
    // part: a data value, a JSON array of {"savedAt", "parts", "draft"}, newest last.
    static inline const QString kOtherCopyBackupKey = QStringLiteral("qivlet.studio.draft.v1.otherCopy");
    static constexpr int kOtherCopyBackupsKept = 20;

    // The process's standard user defaults unless another store is given.
    QivletStudioStore();
    explicit QivletStudioStore(UserDefaults& defaults);

    // The stored configuration with a default mode appended for each missing slot,
    // then migrated; the migrated form is saved when the migration changed it.
    // Nothing when nothing is stored or the stored value cannot be read; an
    // unreadable value is kept under "qivlet.studio.draft.v1.backup" (and `setAside`,
    // when given, set).
    std::optional<QivletStudioDraft> load(bool* setAside = nullptr) const;

    // Replaces the stored configuration. A stored value that cannot be read is
    // kept under the backup key first.
    void save(const QivletStudioDraft& draft) const;

    // What saving an edit found in the store and did.
    struct EditSave {
        // The configuration as stored now: the edit, with what another copy saved.
        QivletStudioDraft draft;
        // Parts another copy changed since `base`, taken into `draft`.
        QList<StudioDraftPart> taken;
        // Parts both changed: this edit's value is kept, the other copy's is kept
        // under kOtherCopyBackupKey.
        QList<StudioDraftPart> conflicts;
        bool stored = true;  // false: the file could not be written (it told why)
    };
    // Saves `edited`, made from `base` (the configuration as this copy last read or
    // saved it), bringing in what another copy saved since, in one step under the
    // file's lock. A stored value that cannot be read is kept under the backup key
    // first and counts as `base`.
    EditSave saveEdit(const QivletStudioDraft& base, const QivletStudioDraft& edited) const;
    // The stored configuration completed and migrated as load() does, without saving
    // anything; nothing when nothing is stored or it cannot be read.
    std::optional<QivletStudioDraft> peek() const;
    // The stored data as it is, to tell whether another copy saved since.
    std::optional<QByteArray> storedBytes() const;
    // The backups kept of another copy's changes, newest last: when, which parts, and
    // that copy's configuration.
    struct OtherCopyBackup {
        QDateTime savedAt;
        QStringList parts;
        QivletStudioDraft draft;
    };
    QList<OtherCopyBackup> otherCopyBackups() const;

    // What the last write left on the keyboard, its configuration completed and
    // migrated as load() does; nothing when none is stored (the keyboard may then hold
    // what it shipped with: StudioSyncRecord::asShipped()) or it cannot be read, which
    // is kept under its backup key (and `unreadable`, when given, set).
    std::optional<StudioSyncRecord> loadSyncRecord(bool* unreadable = nullptr) const;
    void saveSyncRecord(const StudioSyncRecord& record) const;
    // Stores `record` only where none is stored, in one step under the file's lock:
    // `theirs` when another copy's record was there (it is left as it is), `none` when
    // nothing could be stored now (the lock held elsewhere, say).
    enum class RecordKept { ours, theirs, none };
    RecordKept saveSyncRecordUnlessStored(const StudioSyncRecord& record) const;

    static QivletStudioDraft migratedDraft(const QivletStudioDraft& draft);

private:
    std::optional<QivletStudioDraft> read(QString* error) const;
    // The stored form read as load() reads it: completed and migrated.
    static std::optional<QivletStudioDraft> asLoaded(const QByteArray& bytes, QString* error);
    void keepOtherCopyBackup(const QivletStudioDraft& theirs, const QList<StudioDraftPart>& parts) const;
    // A default mode appended for each missing slot.
    static QivletStudioDraft withEveryMode(QivletStudioDraft draft);

    UserDefaults& m_defaults;
};
