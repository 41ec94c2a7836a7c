#pragma once

#include "studio/QivletStudioDraft.h"
#include "studio/StudioSyncRecord.h"

#include <QString>

#include <optional>

class UserDefaults;

// The studio configuration in the user defaults, as compact JSON data under
// "qivlet.studio.draft.v1", and beside it what the keyboard holds of it under
// "qivlet.studio.lastSynced.v1". Keeps nothing in memory: every load reads again and
// every save replaces the value whole.
class QivletStudioStore {
public:
    static inline const QString kKey = QStringLiteral("qivlet.studio.draft.v1");
    static inline const QString kSyncRecordKey = QStringLiteral("qivlet.studio.lastSynced.v1");

    // The process's standard user defaults unless another store is given.
    QivletStudioStore();
    explicit QivletStudioStore(UserDefaults& defaults);

    // The stored configuration with a default mode appended for each missing slot,
    // then migrated; the migrated form is saved when the migration changed it.
    // Nothing when nothing is stored or the stored value cannot be read; an
    // unreadable value is kept under "qivlet.studio.draft.v1.backup".
    std::optional<QivletStudioDraft> load() const;

    // Replaces the stored configuration. A stored value that cannot be read is
    // kept under the backup key first.
    void save(const QivletStudioDraft& draft) const;

    // What the last write left on the keyboard, its configuration completed and
    // migrated as load() does; nothing when none is stored (written before the record
    // was kept) or it cannot be read, which is kept under its backup key (and
    // `unreadable`, when given, set).
    std::optional<StudioSyncRecord> loadSyncRecord(bool* unreadable = nullptr) const;
    void saveSyncRecord(const StudioSyncRecord& record) const;

    static QivletStudioDraft migratedDraft(const QivletStudioDraft& draft);

private:
    std::optional<QivletStudioDraft> read(QString* error) const;
    // A default mode appended for each missing slot.
    static QivletStudioDraft withEveryMode(QivletStudioDraft draft);

    UserDefaults& m_defaults;
};
