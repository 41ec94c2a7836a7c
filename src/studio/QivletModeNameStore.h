#pragma once

#include <QMap>
#include <QString>

#include <optional>

class UserDefaults;

// The user's names for the modes, under "qivlet.mode.customNames.v1": a JSON
// object whose member names are slot numbers in decimal. A mode without an entry
// shows its built-in name, which the studio supplies.
class QivletModeNameStore {
public:
    static inline const QString kKey = QStringLiteral("qivlet.mode.customNames.v1");

    QivletModeNameStore();
    explicit QivletModeNameStore(UserDefaults& defaults);

    // Empty when nothing usable is stored; an unreadable value is kept under
    // "qivlet.mode.customNames.v1.backup".
    QMap<int, QString> load() const;
    // Replaces the whole map, keeping an unreadable stored value first.
    void save(const QMap<int, QString>& names) const;
    // Sets one mode's name (nothing: removes it) in the map as stored now, in one step,
    // so that the names another copy of the application saved stay; the map as saved.
    // When nothing could be stored now (`stored` false: the lock is held elsewhere), the
    // map as read with the name set, for the caller to save again.
    QMap<int, QString> saveName(int slot, const std::optional<QString>& name, bool* stored = nullptr) const;

private:
    std::optional<QMap<int, QString>> read(QString* error) const;
    static std::optional<QMap<int, QString>> parse(const QByteArray& bytes, QString* error);

    UserDefaults& m_defaults;
};
