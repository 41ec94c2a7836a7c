#pragma once

#include "studio/QivletStudioDraft.h"

#include <QString>

#include <optional>

class UserDefaults;

// The studio configuration in the user defaults, as compact JSON data under
// "qivlet.studio.draft.v1". Keeps nothing in memory: every load reads again and
// every save replaces the value whole.
class QivletStudioStore {
public:
    static inline const QString kKey = QStringLiteral("qivlet.studio.draft.v1");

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

    static QivletStudioDraft migratedDraft(const QivletStudioDraft& draft);

private:
    std::optional<QivletStudioDraft> read(QString* error) const;

    UserDefaults& m_defaults;
};
