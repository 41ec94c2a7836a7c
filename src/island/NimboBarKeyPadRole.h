#pragma once

#include "navigation/RawValues.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What pressing one of the island's key caps does, in picker order.
namespace NimboBarKeyPadRoles {
Q_NAMESPACE
QML_ELEMENT

enum class NimboBarKeyPadRole { voice, approve, reject, submit };
Q_ENUM_NS(NimboBarKeyPadRole)

QString title(NimboBarKeyPadRole role);
// A system symbol name of the symbol table.
QString defaultSystemImage(NimboBarKeyPadRole role);
// "#" and six hexadecimal digits.
QString defaultTintHex(NimboBarKeyPadRole role);

}  // namespace NimboBarKeyPadRoles

using NimboBarKeyPadRole = NimboBarKeyPadRoles::NimboBarKeyPadRole;

template <>
struct RawValueTable<NimboBarKeyPadRole> {
    static constexpr std::array<std::pair<NimboBarKeyPadRole, const char*>, 4> entries{{
        {NimboBarKeyPadRole::voice, "voice"},
        {NimboBarKeyPadRole::approve, "approve"},
        {NimboBarKeyPadRole::reject, "reject"},
        {NimboBarKeyPadRole::submit, "submit"},
    }};
};
