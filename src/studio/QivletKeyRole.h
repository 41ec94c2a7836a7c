#pragma once

#include "foundation/EnumCases.h"

#include <QJsonValue>
#include <QtGlobal>

#include <array>
#include <optional>

// The four programmable keys. The raw value is the key index of the key commands
// and the key's position in a mode's default key list.
enum class QivletKeyRole : quint8 { voice = 0, approve = 1, reject = 2, submit = 3 };

namespace QivletKeyRoles {

inline constexpr std::array<QivletKeyRole, 4> allCases{
    QivletKeyRole::voice, QivletKeyRole::approve, QivletKeyRole::reject, QivletKeyRole::submit};

constexpr quint8 rawValue(QivletKeyRole role) { return static_cast<quint8>(role); }

// 0-3; anything else is not a role.
constexpr std::optional<QivletKeyRole> fromRaw(qint64 raw) { return EnumCases::atPosition(allCases, raw); }

// A whole JSON number 0-3.
inline std::optional<QivletKeyRole> fromJson(const QJsonValue& value) { return EnumCases::atJsonNumber(allCases, value); }

}  // namespace QivletKeyRoles
