/*
 * Keeps a single record in the user defaults of which keyboard was written last, with which keys,
 * and how the last try ended. The record functions build a whole new record and save it over the
 * old one, and needsWrite judges a record that the caller has loaded. Since there is one record
 * for all keyboards, writing to a second keyboard forgets the first.
 */
#include "platform/KeyboardToolKeyRecord.h"

#include "foundation/UserDefaults.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString recordKey() { return QLatin1String(KeyboardToolKeyRecord::kKey); }

// Identifiers differing only in letter case, such as "aa:0b" and "AA:0B", name the same keyboard.
bool sameKeyboard(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

std::optional<KeyboardToolKeyRecord> KeyboardToolKeyRecord::load(const UserDefaults& defaults)
{
    const std::optional<QByteArray> bytes = defaults.data(recordKey());
    if (!bytes)
        return std::nullopt;
    // Bytes that do not parse give an empty object, which the keyboard test below then turns away.
    const QJsonObject object = QJsonDocument::fromJson(*bytes).object();
    const QJsonValue keyboard = object.value(QLatin1String("keyboard"));
    const QJsonValue keys = object.value(QLatin1String("keys"));
    if (!keyboard.isString() || keyboard.toString().isEmpty())
        return std::nullopt;
    KeyboardToolKeyRecord record{keyboard.toString(), std::nullopt, object.value(QLatin1String("failure")).toString()};
    // Missing keys are valid, as after a failure with no earlier success; keys that are present
    // but unreadable discard the whole record, so needsWrite then asks for a write.
    if (!keys.isNull() && !keys.isUndefined()) {
        record.keys = KeyboardToolKeys::fromJson(keys);
        if (!record.keys)
            return std::nullopt;
    }
    return record;
}

void KeyboardToolKeyRecord::save(UserDefaults& defaults) const
{
    QJsonObject object{{QStringLiteral("keyboard"), keyboard}};
    if (keys)
        object.insert(QStringLiteral("keys"), KeyboardToolKeys::toJson(*keys));
    // Left out when empty; load reads the missing field back as an empty string.
    if (!failure.isEmpty())
        object.insert(QStringLiteral("failure"), failure);
    defaults.setData(recordKey(), QJsonDocument(object).toJson(QJsonDocument::Compact));
}

void KeyboardToolKeyRecord::recordWritten(UserDefaults& defaults, const QString& keyboard, const KeyboardToolKeys::Entries& keys)
{
    // The empty failure clears the reason left by an earlier try.
    KeyboardToolKeyRecord{keyboard, keys, {}}.save(defaults);
}

void KeyboardToolKeyRecord::recordFailure(UserDefaults& defaults, const QString& keyboard, const QString& reason)
{
    KeyboardToolKeyRecord record{keyboard, std::nullopt, reason};
    // The old record has to be read before save replaces it. Keys of a different keyboard are not
    // carried over, as they say nothing about this one.
    if (const std::optional<KeyboardToolKeyRecord> before = load(defaults); before && sameKeyboard(before->keyboard, keyboard))
        record.keys = before->keys;
    record.save(defaults);
}

bool KeyboardToolKeyRecord::needsWrite(const std::optional<KeyboardToolKeyRecord>& record, const QString& keyboard)
{
    return !record || !sameKeyboard(record->keyboard, keyboard) || !record->keys || !record->failure.isEmpty();
}
