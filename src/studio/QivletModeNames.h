#pragma once

#include "studio/QivletModeSlot.h"

#include <QMap>
#include <QString>

#include <optional>

// The modes' names: the built-in ones, the user's from QivletModeNameStore over
// them, and the rule of a rename.
namespace QivletModeNames {

inline constexpr qsizetype kMaxLength = 30;  // user-perceived characters

// "Claude", "Cursor", "Codex", "custom".
QString defaultName(QivletModeSlot slot);
// The user's name of the slot's number when there is one, else the built-in name.
QString displayName(QivletModeSlot slot, const QMap<int, QString>& customNames);
// The name a rename stores: the first 30 characters as typed (no trimming); none
// when that is empty or exactly the built-in name, which then shows again.
std::optional<QString> storedName(QivletModeSlot slot, const QString& typed);

}  // namespace QivletModeNames
