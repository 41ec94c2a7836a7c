#pragma once

#include "keyboard/IDEState.h"
#include "keyboard/LightEffectStyle.h"
#include "studio/QivletLightStateDraft.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// A mode's light bar: one effect per AI-tool state and a brightness in percent.
struct QivletLightBarDraft {
    static constexpr int kDefaultBrightness = 35;

    QList<QivletLightStateDraft> stateMappings;
    int brightness = kDefaultBrightness;  // 1-100 after reading

    // The nine factory mappings in state order.
    static const QList<QivletLightStateDraft>& defaultMappings();
    // defaultMappings() at the default brightness.
    static QivletLightBarDraft defaultLightBar();

    // The effect of the first mapping of that state; singleMove when there is none.
    LightEffectStyle effect(IDEState state) const;

    // {"stateMappings": [...], "brightness": n}
    QJsonObject toJson() const;
    // "stateMappings" is required; brightness absent gives 35 and is clamped to
    // 1-100. Eight or fewer mappings are completed from the defaults and sorted by
    // state (stably); nine or more stay exactly as read.
    static std::optional<QivletLightBarDraft> fromJson(const QJsonValue& value, QString* error = nullptr);

    friend bool operator==(const QivletLightBarDraft&, const QivletLightBarDraft&) = default;
};
