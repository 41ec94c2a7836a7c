/*
 * Keeps the user's mode names as one compact JSON object under a single defaults key. Loading and
 * both ways of saving check the stored bytes with the same parser, which accepts the value whole
 * or not at all: one bad member makes all names unreadable. Such a value is handed to the backup
 * before anything overwrites it.
 */
#include "studio/QivletModeNameStore.h"

#include "foundation/Json.h"
#include "foundation/UserDefaults.h"
#include "studio/UnreadableValueBackup.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <limits>

QivletModeNameStore::QivletModeNameStore() : m_defaults(UserDefaults::standard()) {}

QivletModeNameStore::QivletModeNameStore(UserDefaults& defaults) : m_defaults(defaults) {}

// Error must not be null, because this method and parse() write through it without a check.
std::optional<QMap<int, QString>> QivletModeNameStore::read(QString* error) const
{
    const auto bytes = m_defaults.data(kKey);
    if (!bytes) {
        *error = QStringLiteral("not a data value");
        return std::nullopt;
    }
    return parse(*bytes, error);
}

std::optional<QMap<int, QString>> QivletModeNameStore::parse(const QByteArray& bytes, QString* error)
{
    const auto value = Json::parse(bytes, error);
    if (!value)
        return std::nullopt;
    if (!value->isObject()) {
        *error = QStringLiteral("not a JSON object");
        return std::nullopt;
    }
    QMap<int, QString> names;
    const QJsonObject object = value->toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const auto number = Json::lenientInt(it.key());
        // The range is tested before the cast to int below, so 3000000000 is refused instead of
        // turning into another number. Numbers beyond the four modes are accepted and written back
        // by a later saveName().
        if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max()) {
            *error = QStringLiteral("member \"%1\" is not a mode number").arg(it.key());
            return std::nullopt;
        }
        if (!it.value().isString()) {
            *error = QStringLiteral("the name of mode %1 is not a string").arg(it.key());
            return std::nullopt;
        }
        names.insert(int(*number), it.value().toString());
    }
    return names;
}

QMap<int, QString> QivletModeNameStore::load() const
{
    // Having nothing stored is a normal state, so it returns here, before read() could report it
    // as unreadable and cause a backup.
    if (!m_defaults.contains(kKey))
        return {};
    QString error;
    if (auto names = read(&error))
        return *names;
    UnreadableValueBackup::keep(m_defaults, kKey, error);
    return {};
}

namespace {

QByteArray encoded(const QMap<int, QString>& names)
{
    QJsonObject object;
    for (auto it = names.begin(); it != names.end(); ++it)
        object.insert(QString::number(it.key()), it.value());
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

}  // namespace

void QivletModeNameStore::save(const QMap<int, QString>& names) const
{
    QString error;
    if (m_defaults.contains(kKey) && !read(&error))
        UnreadableValueBackup::keep(m_defaults, kKey, error);
    m_defaults.setData(kKey, encoded(names));
}

QMap<int, QString> QivletModeNameStore::saveName(int slot, const std::optional<QString>& name, bool* stored) const
{
    QString error;
    // This has to come before the update, which treats an unreadable value as an empty map and
    // replaces it.
    if (m_defaults.contains(kKey) && !read(&error))
        UnreadableValueBackup::keep(m_defaults, kKey, error);
    const auto named = [&](QMap<int, QString> names) {
        if (name)
            names.insert(slot, *name);
        else
            names.remove(slot);
        return names;
    };
    QMap<int, QString> names;
    // The name is merged into the value passed in here, not into an earlier load. With mode 0
    // stored as "A", saving "B" for mode 2 writes both. The outer map receives the same content
    // that is encoded, so it can be returned as saved.
    const bool done = m_defaults.updateData(kKey, [&](const std::optional<QByteArray>& value) {
        QString why;
        names = named(value ? parse(*value, &why).value_or(QMap<int, QString>()) : QMap<int, QString>());
        return std::optional(encoded(names));
    });
    if (stored)
        *stored = done;
    // After a failed update the map built above may be empty or outdated, so the name is applied
    // to a new load() instead.
    return done ? names : named(load());
}
