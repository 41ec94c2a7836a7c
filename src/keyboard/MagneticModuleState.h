#pragma once

#include "keyboard/DPadDirection.h"
#include "keyboard/MagneticModuleType.h"

#include <QByteArray>
#include <QJsonObject>
#include <QVariantMap>
#include <QtGlobal>

#include <optional>

// The simulated state of the magnetic port: the attached module and the last
// reading of every module's control, kept whichever module is attached. No
// keyboard command carries it; it stays on the computer.
struct MagneticModuleState {
    MagneticModuleType attachedType = MagneticModuleType::none;
    qint64 togglePosition = 1;
    qint64 joystickX = 0;
    qint64 joystickY = 0;
    qint64 knobDelta = 0;
    qint64 scrollDelta = 0;
    std::optional<DPadDirection> dpadDirection;

    friend bool operator==(const MagneticModuleState&, const MagneticModuleState&) = default;

    // Compact JSON; "dpadDirection" is left out when there is none.
    QByteArray toJsonBytes() const;
    // Every key but "dpadDirection" required, with its JSON type; "attachedType" 0-5
    // and "dpadDirection" one of the raw values. Other keys are ignored.
    static std::optional<MagneticModuleState> fromJsonBytes(const QByteArray& bytes);
    // The QML form: the stored keys, with "attachedType" as it stands.
    QVariantMap toVariantMap() const;

private:
    QJsonObject toJsonObject() const;
};
