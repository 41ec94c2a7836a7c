#pragma once

#include "keyboard/IDEState.h"
#include "keyboard/LightEffectStyle.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// The light effect shown in one AI-tool state.
struct QivletLightStateDraft {
    IDEState state = IDEState::notification;
    LightEffectStyle effect = LightEffectStyle::off;

    // {"state": 0-8, "effect": "approvalWait"}
    QJsonObject toJson() const;
    // "effect" must name one of the seventeen effects. "state" never fails: a number
    // 0-8, else an earlier version's state name, else state 0.
    static std::optional<QivletLightStateDraft> fromJson(const QJsonValue& value, QString* error = nullptr);

    friend bool operator==(const QivletLightStateDraft&, const QivletLightStateDraft&) = default;
};
