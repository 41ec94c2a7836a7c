#pragma once

#include "navigation/RawValues.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What the left-hand slot of the compact capsule shows, in picker order. Not the
// right slot's list: the cases, their order and some titles differ.
namespace NimboBarLeftSlotDisplays {
Q_NAMESPACE
QML_ELEMENT

enum class NimboBarLeftSlotDisplay { statusLine, deviceName, battery, agentStatus, clock, focusTimer, hidden };
Q_ENUM_NS(NimboBarLeftSlotDisplay)

QString title(NimboBarLeftSlotDisplay display);

}  // namespace NimboBarLeftSlotDisplays

using NimboBarLeftSlotDisplay = NimboBarLeftSlotDisplays::NimboBarLeftSlotDisplay;

template <>
struct RawValueTable<NimboBarLeftSlotDisplay> {
    static constexpr std::array<std::pair<NimboBarLeftSlotDisplay, const char*>, 7> entries{{
        {NimboBarLeftSlotDisplay::statusLine, "statusLine"},
        {NimboBarLeftSlotDisplay::deviceName, "deviceName"},
        {NimboBarLeftSlotDisplay::battery, "battery"},
        {NimboBarLeftSlotDisplay::agentStatus, "agentStatus"},
        {NimboBarLeftSlotDisplay::clock, "clock"},
        {NimboBarLeftSlotDisplay::focusTimer, "focusTimer"},
        {NimboBarLeftSlotDisplay::hidden, "hidden"},
    }};
};
