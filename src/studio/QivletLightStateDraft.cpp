/*
 * Converts one pair of state and effect to and from JSON. Reading is strict about the effect and
 * lenient about the state: it tries a number, then an old preview name that is mapped to a state,
 * and otherwise keeps the state of a fresh draft.
 */
#include "studio/QivletLightStateDraft.h"

#include "studio/DraftJson.h"
#include "studio/LightBarPreviewState.h"

QJsonObject QivletLightStateDraft::toJson() const
{
    return {{QStringLiteral("state"), IDEStates::toJson(state)},
            {QStringLiteral("effect"), LightEffectStyles::rawValue(effect)}};
}

std::optional<QivletLightStateDraft> QivletLightStateDraft::fromJson(const QJsonValue& value, QString* error)
{
    using R = QivletLightStateDraft;
    if (!value.isObject())
        return DraftJson::fail<R>(error, QStringLiteral("light state is not an object"));
    const QJsonObject object = value.toObject();

    const QJsonValue effect = DraftJson::member(object, "effect");
    const auto style = LightEffectStyles::fromRawValue(effect.toString());
    if (!effect.isString() || !style)
        return DraftJson::fail<R>(error, QStringLiteral("light state \"effect\" is missing or not a light effect"));

    QivletLightStateDraft draft;
    draft.effect = *style;
    const QJsonValue state = DraftJson::member(object, "state");
    // The number is tried first, as that is the form toJson() writes. In the second branch
    // isString() is needed because toString() gives an empty string for other types, which must
    // not be matched as a name.
    if (const auto number = IDEStates::fromJson(state))
        draft.state = *number;
    else if (const auto old = LightBarPreviewStates::fromRawValue(state.toString()); state.isString() && old)
        draft.state = LightBarPreviewStates::ideState(*old);
    return draft;
}
