/*
 * Holds the factory light mappings, finds the effect of a state and converts a light bar to and
 * from JSON. Reading takes the list and the brightness first, then fills a short list from the
 * same defaults that a new light bar starts with, and sorts it. Lookup scans in list order, so
 * when a state occurs twice the order of the list decides which effect counts.
 */
#include "studio/QivletLightBarDraft.h"

#include "foundation/Json.h"
#include "studio/DraftJson.h"

#include <QJsonArray>

#include <algorithm>

const QList<QivletLightStateDraft>& QivletLightBarDraft::defaultMappings()
{
    using S = IDEState;
    using E = LightEffectStyle;
    static const QList<QivletLightStateDraft> mappings{
        {S::notification, E::pulseCenter},   {S::permissionRequest, E::approvalWait},
        {S::postToolUse, E::successSweep},   {S::preToolUse, E::singleMove},
        {S::sessionStart, E::rainbowWave},   {S::stop, E::middleLight},
        {S::taskCompleted, E::successSweep}, {S::userPromptSubmit, E::breathing},
        {S::sessionEnd, E::off},
    };
    return mappings;
}

QivletLightBarDraft QivletLightBarDraft::defaultLightBar()
{
    return {defaultMappings(), kDefaultBrightness};
}

LightEffectStyle QivletLightBarDraft::effect(IDEState state) const
{
    for (const QivletLightStateDraft& mapping : stateMappings) {
        if (mapping.state == state)
            return mapping.effect;
    }
    return LightEffectStyle::singleMove;
}

QJsonObject QivletLightBarDraft::toJson() const
{
    QJsonArray mappings;
    for (const QivletLightStateDraft& mapping : stateMappings)
        mappings.append(mapping.toJson());
    return {{QStringLiteral("stateMappings"), mappings}, {QStringLiteral("brightness"), brightness}};
}

std::optional<QivletLightBarDraft> QivletLightBarDraft::fromJson(const QJsonValue& value, QString* error)
{
    using R = QivletLightBarDraft;
    if (!value.isObject())
        return DraftJson::fail<R>(error, QStringLiteral("light bar is not an object"));
    const QJsonObject object = value.toObject();

    auto mappings = DraftJson::readList<QivletLightStateDraft>(DraftJson::member(object, "stateMappings"), "stateMappings",
                                                                &QivletLightStateDraft::fromJson, error);
    if (!mappings)
        return std::nullopt;
    QivletLightBarDraft bar;
    bar.stateMappings = std::move(*mappings);

    const QJsonValue brightness = DraftJson::member(object, "brightness");
    if (!DraftJson::isAbsent(brightness)) {
        // The check must come before the clamp: toInteger() gives 0 for 50.5, which would quietly
        // become 1. Whole numbers out of range are pulled in, so 0 becomes 1 and 250 becomes 100,
        // and clamping as qint64 happens before the narrowing to int.
        if (!Json::isIntegral(brightness))
            return DraftJson::fail<R>(error, QStringLiteral("light bar \"brightness\" is not a whole number"));
        bar.brightness = int(std::clamp<qint64>(brightness.toInteger(), 1, 100));
    }

    // The limit counts entries, not distinct states. Eight entries that cover seven of the nine
    // states gain the two missing ones and end as ten.
    if (bar.stateMappings.size() <= 8) {
        for (const QivletLightStateDraft& fallback : defaultMappings()) {
            const bool present = std::any_of(bar.stateMappings.cbegin(), bar.stateMappings.cend(),
                                             [&](const QivletLightStateDraft& m) { return m.state == fallback.state; });
            if (!present)
                bar.stateMappings.append(fallback);
        }
        // Stability matters for duplicates: two entries of one state keep the order they were read
        // in, so effect() finds the same one as before the sort.
        std::stable_sort(bar.stateMappings.begin(), bar.stateMappings.end(),
                         [](const QivletLightStateDraft& a, const QivletLightStateDraft& b) {
                             return IDEStates::rawValue(a.state) < IDEStates::rawValue(b.state);
                         });
    }
    return bar;
}
