/*
 * Holds the default tool keys, reads and publishes the configured ones, and builds the byte frames
 * that write them to the keyboard. Entries pass through the user defaults as a JSON array whose
 * order is that of kSlots; toJson keeps the order it is given and fromJson insists on it, so a
 * list built elsewhere must follow it to be readable again. For the keyboard, framesFor gives the
 * frames of one entry and saveFrame the separate save.
 */
#include "platform/KeyboardToolKeys.h"

#include "foundation/UserDefaults.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace KeyboardToolKeys {

namespace {

// kKeyCommand and kMapping share a value but not a place: the first opens the payload, the second
// is one of the sub-commands after it.
constexpr char kKeyCommand = char(0x73), kMapping = char(0x73), kMacro = char(0x74), kDescription = char(0x75);
constexpr char kSave = char(0x04);
constexpr char kReturn = 0x28, kEscape = 0x29, kBackspace = 0x2A;

QByteArray frame(QByteArray payload) { return QByteArray("\xAA\xBB", 2) + payload + QByteArray("\xCC\xDD", 2); }

// For example, kMacro for slot {0, 1} without data gives AA BB 73 74 00 01 CC DD. Mode and key are
// sent zero-based, as Slot holds them.
QByteArray keyFrame(char sub, Slot slot, const QByteArray& data)
{
    return frame(QByteArray(1, kKeyCommand) + sub + char(slot.mode) + char(slot.key) + data);
}

QString configuredKey() { return QLatin1String(kConfiguredKey); }

}  // namespace

Entries defaults()
{
    Entries entries;
    for (const Slot slot : kSlots) {
        const bool claude = slot.mode == 0;
        // Slot {0, 2} gets Escape and "No", slot {1, 2} Backspace and "Reject", and slot {2, 1}
        // Return and "Accept".
        if (slot.key == 1)
            entries.append({slot, {QByteArray(1, kReturn), {}, claude ? "Yes" : "Accept"}});
        else
            entries.append({slot, {QByteArray(1, slot.mode == 1 ? kBackspace : kEscape), {}, claude ? "No" : "Reject"}});
    }
    return entries;
}

std::optional<Entries> configured(const UserDefaults& defaults)
{
    // Published bytes decide the result even when they are unreadable: broken JSON becomes an
    // empty array, which fromJson refuses, and the defaults are not used instead.
    if (const std::optional<QByteArray> bytes = defaults.data(configuredKey()))
        return fromJson(QJsonDocument::fromJson(*bytes).array());
    // Reached when there are no published bytes. A value under either key still shows that
    // something was configured, so the defaults would be a wrong answer.
    if (defaults.contains(configuredKey()) || defaults.contains(QLatin1String(kStudioConfigurationKey)))
        return std::nullopt;
    return KeyboardToolKeys::defaults();
}

void publish(UserDefaults& defaults, const Entries& entries)
{
    const QByteArray bytes = QJsonDocument(toJson(entries)).toJson(QJsonDocument::Compact);
    // Unchanged bytes are not stored again. With nothing stored, the comparison is unequal and the
    // first publish goes through.
    if (defaults.data(configuredKey()) != bytes)
        defaults.setData(configuredKey(), bytes);
}

QList<QByteArray> framesFor(const Entry& entry)
{
    // An entry with both a macro and HID codes is written as a macro; its codes are not sent.
    const bool macro = !entry.key.macro.isEmpty();
    // The default for slot {0, 1} clears the macro with 73 74 00 01, sets the shortcut with 73 73
    // 00 01 28, then sends 73 75 00 01 and "Yes".
    return {keyFrame(macro ? kMapping : kMacro, entry.slot, {}),
            keyFrame(macro ? kMacro : kMapping, entry.slot, macro ? entry.key.macro : entry.key.hidCodes),
            keyFrame(kDescription, entry.slot, entry.key.description)};
}

QByteArray saveFrame() { return frame(QByteArray(1, kSave)); }

QString name(Slot slot)
{
    return QStringLiteral("Mode %1 的 Key%2").arg(slot.mode + 1).arg(slot.key + 1);
}

QJsonArray toJson(const Entries& entries)
{
    QJsonArray array;
    // Latin-1 maps each description byte to one character and back, so bytes outside ASCII survive
    // the round trip.
    for (const Entry& entry : entries)
        array.append(QJsonObject{{QStringLiteral("mode"), entry.slot.mode},
                                 {QStringLiteral("key"), entry.slot.key},
                                 {QStringLiteral("hid"), QString::fromLatin1(entry.key.hidCodes.toHex())},
                                 {QStringLiteral("macro"), QString::fromLatin1(entry.key.macro.toHex())},
                                 {QStringLiteral("description"), QString::fromLatin1(entry.key.description)}});
    return array;
}

std::optional<Entries> fromJson(const QJsonValue& value)
{
    const QJsonArray array = value.toArray();
    if (!value.isArray() || array.size() != qsizetype(kSlots.size()))
        return std::nullopt;
    Entries entries;
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QJsonObject object = array[i].toObject();
        // The -1 stands for a missing or non-numeric field and matches no slot; a default of 0
        // could pass for mode 0.
        const Slot slot{object.value(QLatin1String("mode")).toInt(-1), object.value(QLatin1String("key")).toInt(-1)};
        const QJsonValue hid = object.value(QLatin1String("hid"));
        const QJsonValue macro = object.value(QLatin1String("macro"));
        const QJsonValue description = object.value(QLatin1String("description"));
        // Comparing with the slot at the same position rules out duplicates, gaps and a changed
        // order in one test.
        if (slot != kSlots[std::size_t(i)] || !hid.isString() || !macro.isString() || !description.isString())
            return std::nullopt;
        entries.append({slot,
                        {QByteArray::fromHex(hid.toString().toLatin1()), QByteArray::fromHex(macro.toString().toLatin1()),
                         description.toString().toLatin1()}});
    }
    return entries;
}

}  // namespace KeyboardToolKeys
