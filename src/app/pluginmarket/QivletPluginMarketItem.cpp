/*
 * Flattens a catalogue entry into a map for QML, taking the status title and tint from the pill
 * for its status.
 */
#include "app/pluginmarket/QivletPluginMarketItem.h"

#include "app/pluginmarket/QivletPluginMarketPill.h"

QString QivletPluginMarketItem::statusRawValue(Status status)
{
    // Whatever is not inDevelopment reads as "example", so a further status would need its own
    // case here to be told apart.
    return status == Status::inDevelopment ? QStringLiteral("inDevelopment") : QStringLiteral("example");
}

QVariantMap QivletPluginMarketItem::toVariant() const
{
    const QivletPluginMarketPill pill = QivletPluginMarketPill::forStatus(status);
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("version"), version},
            {QStringLiteral("summary"), summary},
            {QStringLiteral("repoPath"), repoPath},
            {QStringLiteral("permissions"), permissions},
            {QStringLiteral("status"), statusRawValue(status)},
            {QStringLiteral("systemImage"), systemImage},
            {QStringLiteral("statusTitle"), pill.title},
            {QStringLiteral("statusTint"), pill.tint},
            {QStringLiteral("pageMeta"), id + QStringLiteral(" · v") + version}};
}
