/*
 * Decides whether a mode's animation has to be sent again, from a map keyed by the slot's raw
 * value. A missing entry means nothing was uploaded since the last whole write, so that write's
 * display is the measure; an empty one means unknown contents; a filled one is the display sent.
 * The map goes to JSON and back, so the answer outlives a restart.
 */
#include "studio/StudioUploadedDisplays.h"

#include "studio/DraftJson.h"

void StudioUploadedDisplays::recordUpload(QivletModeSlot slot, const QivletOLEDDraft& display)
{
    m_sent.insert(QivletModeSlots::rawValue(slot), display);
}

void StudioUploadedDisplays::recordUnknownContents(QivletModeSlot slot)
{
    m_sent.insert(QivletModeSlots::rawValue(slot), std::nullopt);
}

bool StudioUploadedDisplays::needsUpload(QivletModeSlot slot, const QivletOLEDDraft& display,
                                         const QivletOLEDDraft& lastWritten, std::optional<int> frameCount) const
{
    // A count that was not read, or one of 0, asks for an upload whatever the map says.
    if (!frameCount || *frameCount == 0)
        return true;
    const auto sent = m_sent.constFind(QivletModeSlots::rawValue(slot));
    if (sent == m_sent.constEnd())
        return display != lastWritten;
    return !sent->has_value() || **sent != display;
}

QJsonObject StudioUploadedDisplays::toJson() const
{
    QJsonObject object;
    for (auto it = m_sent.cbegin(); it != m_sent.cend(); ++it)
        object.insert(QString::number(it.key()), it->has_value() ? QJsonValue((*it)->toJson()) : QJsonValue(QJsonValue::Null));
    return object;
}

std::optional<StudioUploadedDisplays> StudioUploadedDisplays::fromJson(const QJsonValue& value, QString* error)
{
    const auto fail = [error](const QString& why) { return DraftJson::fail<StudioUploadedDisplays>(error, why); };
    if (!value.isObject())
        return fail(QStringLiteral("uploaded displays are not an object"));
    StudioUploadedDisplays displays;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const auto slot = QivletModeSlots::fromRaw(it.key().toInt());
        // Text that is no number turns into 0, so the key must read back the same: "x" or "00"
        // would otherwise pass for mode 0.
        if (!slot || QString::number(QivletModeSlots::rawValue(*slot)) != it.key())
            return fail(QStringLiteral("uploaded display of no mode \"%1\"").arg(it.key()));
        if (it.value().isNull()) {
            displays.recordUnknownContents(*slot);
            continue;
        }
        QString inner;
        const std::optional<QivletOLEDDraft> display = QivletOLEDDraft::fromJson(it.value(), &inner);
        if (!display)
            return fail(DraftJson::at(QStringLiteral("uploaded display ") + it.key(), inner));
        displays.recordUpload(*slot, *display);
    }
    return displays;
}
