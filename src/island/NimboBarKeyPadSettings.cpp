/*
 * Reads, repairs and writes the four key caps, keeping nothing between calls. A read goes from the
 * stored bytes through decoded() to repaired(), with defaultSlots() standing in when the data or
 * the count is unusable. Writes go through setKeyPadSlots(), which repairs again, stores and then
 * notifies, so updateSlot() is a read, an edit in memory and one such write.
 */
#include "island/NimboBarKeyPadSettings.h"

#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "island/NimboBarIslandAppearanceSettings.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace NimboBarKeyPadSettings {

namespace {

QString key() { return QString::fromLatin1(storageKey); }

// The factory role of a position, with submit in place of voice.
NimboBarKeyPadRole positionRole(int position)
{
    // A cap that gives up voice at position 0 becomes submit, so two submit caps can exist; only
    // voice is kept unique.
    switch (position) {
    case 1: return NimboBarKeyPadRole::approve;
    case 2: return NimboBarKeyPadRole::reject;
    default: return NimboBarKeyPadRole::submit;
    }
}

bool anyEnabled(const QList<NimboBarKeyPadSlot>& caps)
{
    return std::any_of(caps.begin(), caps.end(), [](const NimboBarKeyPadSlot& s) { return s.isEnabled; });
}

std::optional<QList<NimboBarKeyPadSlot>> decoded(const QByteArray& data)
{
    // All or nothing: one element that is no object or fails NimboBarKeyPadSlot::fromJson refuses
    // the whole list. The count is left to the caller, so an empty array decodes to an empty list.
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<NimboBarKeyPadSlot> caps;
    for (const QJsonValue& value : document.array()) {
        if (!value.isObject())
            return std::nullopt;
        const auto slot = NimboBarKeyPadSlot::fromJson(value.toObject());
        if (!slot)
            return std::nullopt;
        caps.append(*slot);
    }
    return caps;
}

}  // namespace

QList<NimboBarKeyPadSlot> defaultSlots()
{
    return {
        NimboBarKeyPadSlot::makeDefault(0, NimboBarKeyPadRole::voice),
        NimboBarKeyPadSlot::makeDefault(1, NimboBarKeyPadRole::approve),
        NimboBarKeyPadSlot::makeDefault(2, NimboBarKeyPadRole::reject),
        NimboBarKeyPadSlot::makeDefault(3, NimboBarKeyPadRole::submit),
    };
}

// Works on its own copy of the list. The role is settled before the title and symbol, so that
// blanks are filled for the final role: voice at positions 0 and 2, the latter with a blank title,
// gives "Reject" at position 2.
QList<NimboBarKeyPadSlot> repaired(QList<NimboBarKeyPadSlot> caps)
{
    if (caps.size() != 4)
        return defaultSlots();
    bool voiceSeen = false;
    for (int position = 0; position < 4; ++position) {
        NimboBarKeyPadSlot& slot = caps[position];
        if (slot.role == NimboBarKeyPadRole::voice) {
            if (voiceSeen)
                slot.role = positionRole(position);
            voiceSeen = true;
        }
        if (slot.title.trimmed().isEmpty())
            slot.title = NimboBarKeyPadRoles::title(slot.role);
        if (slot.systemImage.isEmpty())
            slot.systemImage = NimboBarKeyPadRoles::defaultSystemImage(slot.role);
    }
    if (!anyEnabled(caps))
        caps[0].isEnabled = true;
    return caps;
}

QList<NimboBarKeyPadSlot> keyPadSlots()
{
    const std::optional<QByteArray> data = UserDefaults::standard().data(key());
    if (!data)
        return defaultSlots();
    const auto stored = decoded(*data);
    if (!stored || stored->size() != 4)
        return defaultSlots();
    return repaired(*stored);
}

void setKeyPadSlots(const QList<NimboBarKeyPadSlot>& caps)
{
    QJsonArray array;
    for (const NimboBarKeyPadSlot& slot : repaired(caps))
        array.append(slot.toJson());
    // Stored before the posts, so that a listener calling keyPadSlots() reads the new set.
    UserDefaults::standard().setData(key(), QJsonDocument(array).toJson(QJsonDocument::Compact));
    NotificationCenter::defaultCenter().post(QString::fromLatin1(didChangeNotification));
    NimboBarIslandAppearanceSettings::postAppearanceDidChange();
}

QList<NimboBarKeyPadSlot> visibleSlots()
{
    const QList<NimboBarKeyPadSlot> all = keyPadSlots();
    QList<NimboBarKeyPadSlot> visible;
    std::copy_if(all.begin(), all.end(), std::back_inserter(visible), [](const NimboBarKeyPadSlot& s) { return s.isEnabled; });
    // keyPadSlots() already ensures one shown cap; the first cap is a second guard for the promise
    // of a non-empty list.
    return visible.isEmpty() ? all.mid(0, 1) : visible;
}

void updateSlot(const NimboBarKeyPadSlot& slot)
{
    QList<NimboBarKeyPadSlot> list = keyPadSlots();
    const auto found = std::find_if(list.begin(), list.end(), [&](const NimboBarKeyPadSlot& s) { return s.id == slot.id; });
    if (found == list.end())
        return;
    const int index = int(found - list.begin());
    list[index] = slot;
    // The edited cap must win voice here, because repaired() would keep the first one. If key2
    // becomes voice, a voice key1 turns to submit, and its title changes only if it still reads
    // "Voice"; a custom title stays.
    if (slot.role == NimboBarKeyPadRole::voice) {
        for (int position = 0; position < list.size(); ++position) {
            NimboBarKeyPadSlot& other = list[position];
            if (position == index || other.role != NimboBarKeyPadRole::voice)
                continue;
            other.role = positionRole(position);
            if (other.title == QLatin1String("Voice"))
                other.title = NimboBarKeyPadRoles::title(other.role);
        }
    }
    // Shows the edited cap again; left to repaired(), the first cap would be shown instead.
    if (!anyEnabled(list))
        list[index].isEnabled = true;
    setKeyPadSlots(list);
}

void resetToDefaults() { setKeyPadSlots(defaultSlots()); }

std::optional<QColor> colorFromHex(const QString& text)
{
    QString digits = text.trimmed().toUpper();
    if (digits.startsWith(QLatin1Char('#')))
        digits.remove(0, 1);
    if (digits.size() != 6)
        return std::nullopt;
    // The value reading takes one leading plus sign; nothing else but hex digits.
    quint32 value = 0;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const QChar c = digits[i];
        if (i == 0 && c == QLatin1Char('+'))
            continue;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            value = value * 16 + quint32(c.unicode() - '0');
        else if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
            value = value * 16 + quint32(c.unicode() - 'A' + 10);
        else
            return std::nullopt;
    }
    // "#BF59F2" is read as 0xBF59F2 and split into red 191, green 89 and blue 242. Six digits fill
    // at most 24 bits, so value cannot overflow.
    return QColor::fromRgb(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
}

}  // namespace NimboBarKeyPadSettings
