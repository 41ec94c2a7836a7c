#pragma once

#include "navigation/RawValues.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The modules of the expanded island, in their reference order.
namespace NimboBarExpandedModules {
Q_NAMESPACE
QML_ELEMENT

enum class NimboBarExpandedModule { lightStrip, focusChip, oledPet, keyPad, magneticBase };
Q_ENUM_NS(NimboBarExpandedModule)

QString title(NimboBarExpandedModule module);
// One line that says what the module draws.
QString detail(NimboBarExpandedModule module);
// A system symbol name of the symbol table.
QString systemImage(NimboBarExpandedModule module);

// All five in the order above: the default enabled list, and the order in which a
// newly enabled module is slotted in.
QList<NimboBarExpandedModule> defaultEnabledOrder();

}  // namespace NimboBarExpandedModules

using NimboBarExpandedModule = NimboBarExpandedModules::NimboBarExpandedModule;

template <>
struct RawValueTable<NimboBarExpandedModule> {
    static constexpr std::array<std::pair<NimboBarExpandedModule, const char*>, 5> entries{{
        {NimboBarExpandedModule::lightStrip, "lightStrip"},
        {NimboBarExpandedModule::focusChip, "focusChip"},
        {NimboBarExpandedModule::oledPet, "oledPet"},
        {NimboBarExpandedModule::keyPad, "keyPad"},
        {NimboBarExpandedModule::magneticBase, "magneticBase"},
    }};
};
