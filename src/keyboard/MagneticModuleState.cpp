/*
 * Converts the module state to JSON and back. toJsonObject() alone writes the keys, for both the
 * byte form and the QML map, and fromJsonBytes() reads them through the same constants. Reading is
 * all or nothing: one bad value refuses the whole text, so no partly filled state comes out.
 */
#include "keyboard/MagneticModuleState.h"

#include "foundation/Json.h"

#include <QJsonObject>

namespace {

// These are the keys of the stored form; if a required one is renamed, text written earlier is
// refused as incomplete.
const QLatin1StringView kAttachedType("attachedType");
const QLatin1StringView kTogglePosition("togglePosition");
const QLatin1StringView kJoystickX("joystickX");
const QLatin1StringView kJoystickY("joystickY");
const QLatin1StringView kKnobDelta("knobDelta");
const QLatin1StringView kScrollDelta("scrollDelta");
const QLatin1StringView kDPadDirection("dpadDirection");

}  // namespace

QJsonObject MagneticModuleState::toJsonObject() const
{
    QJsonObject object{
        {kAttachedType, MagneticModuleTypes::rawValue(attachedType)},
        {kTogglePosition, togglePosition},
        {kJoystickX, joystickX},
        {kJoystickY, joystickY},
        {kKnobDelta, knobDelta},
        {kScrollDelta, scrollDelta},
    };
    // Leaving the key out matches fromJsonBytes(), which takes its absence as no direction, so a
    // state survives the round trip.
    if (dpadDirection)
        object.insert(kDPadDirection, DPadDirections::rawValue(*dpadDirection));
    return object;
}

QByteArray MagneticModuleState::toJsonBytes() const { return Json::compact(toJsonObject()); }

QVariantMap MagneticModuleState::toVariantMap() const { return toJsonObject().toVariantMap(); }

std::optional<MagneticModuleState> MagneticModuleState::fromJsonBytes(const QByteArray& bytes)
{
    const auto document = Json::parse(bytes);
    if (!document || !document->isObject())
        return std::nullopt;
    const QJsonObject object = document->toObject();
    for (const auto key : {kAttachedType, kTogglePosition, kJoystickX, kJoystickY, kKnobDelta, kScrollDelta}) {
        // A missing key yields an undefined value, so this one test covers both absence and a
        // wrong type.
        if (!Json::isIntegral(object.value(key)))
            return std::nullopt;
    }
    // An integer can still be no known module, which is refused here.
    const auto type = MagneticModuleTypes::fromRaw(object.value(kAttachedType).toInteger());
    if (!type)
        return std::nullopt;
    MagneticModuleState state;
    state.attachedType = *type;
    state.togglePosition = object.value(kTogglePosition).toInteger();
    state.joystickX = object.value(kJoystickX).toInteger();
    state.joystickY = object.value(kJoystickY).toInteger();
    state.knobDelta = object.value(kKnobDelta).toInteger();
    state.scrollDelta = object.value(kScrollDelta).toInteger();
    // Tests for presence and not for a usable value: an absent key is accepted, while a null, a
    // number or an unknown name under it refuses the text.
    if (object.contains(kDPadDirection)) {
        const QJsonValue raw = object.value(kDPadDirection);
        const auto direction = raw.isString() ? DPadDirections::fromRawValue(raw.toString()) : std::nullopt;
        if (!direction)
            return std::nullopt;
        state.dpadDirection = direction;
    }
    return state;
}
