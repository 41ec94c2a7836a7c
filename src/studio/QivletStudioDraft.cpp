/*
 * Looks up, replaces and converts the mode records that make up a studio configuration. Stored
 * bytes go through the JSON parser, the object check and the list reader in turn; the first step
 * that fails ends the read with no configuration. Lookup and replacement both stop at the first
 * record of a slot, so a later duplicate stays in the list and is written out again.
 */
#include "studio/QivletStudioDraft.h"

#include "foundation/Json.h"
#include "studio/DraftJson.h"

#include <QJsonArray>

#include <algorithm>
#include <QJsonDocument>

const QivletStudioDraft& QivletStudioDraft::defaultDraft()
{
    static const QivletStudioDraft draft = [] {
        QivletStudioDraft d;
        for (QivletModeSlot slot : QivletModeSlots::allCases)
            d.modes.append(QivletModeDraft::defaultFor(slot));
        return d;
    }();
    return draft;
}

QivletModeDraft QivletStudioDraft::draft(QivletModeSlot slot) const
{
    const auto it = std::find_if(modes.cbegin(), modes.cend(), [slot](const QivletModeDraft& m) { return m.mode == slot; });
    // A copy either way: a change to it reaches the configuration only through updateMode().
    return it != modes.cend() ? *it : QivletModeDraft::defaultFor(slot);
}

void QivletStudioDraft::updateMode(const QivletModeDraft& mode)
{
    const auto it = std::find_if(modes.begin(), modes.end(), [&](const QivletModeDraft& m) { return m.mode == mode.mode; });
    if (it != modes.end())
        *it = mode;
    else
        modes.append(mode);
}

QJsonObject QivletStudioDraft::toJson() const
{
    QJsonArray modeObjects;
    for (const QivletModeDraft& m : modes)
        modeObjects.append(m.toJson());
    return {{QStringLiteral("modes"), modeObjects}};
}

std::optional<QivletStudioDraft> QivletStudioDraft::fromJson(const QJsonValue& value, QString* error)
{
    using R = QivletStudioDraft;
    if (!value.isObject())
        return DraftJson::fail<R>(error, QStringLiteral("configuration is not an object"));
    auto modes = DraftJson::readList<QivletModeDraft>(DraftJson::member(value.toObject(), "modes"), "modes",
                                                       &QivletModeDraft::fromJson, error);
    if (!modes)
        return std::nullopt;
    return QivletStudioDraft{std::move(*modes)};
}

QByteArray QivletStudioDraft::toJsonBytes() const
{
    // QJsonObject keeps its keys sorted, so equal objects give equal bytes; the store's saveEdit()
    // compares bytes to tell whether a write is needed.
    return QJsonDocument(toJson()).toJson(QJsonDocument::Compact);
}

std::optional<QivletStudioDraft> QivletStudioDraft::fromJsonBytes(const QByteArray& bytes, QString* error)
{
    QString reason;
    const auto value = Json::parse(bytes, &reason);
    if (!value)
        return DraftJson::fail<QivletStudioDraft>(error, QStringLiteral("not JSON: ") + reason);
    return fromJson(*value, error);
}
