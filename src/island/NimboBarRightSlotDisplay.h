#pragma once

#include "navigation/RawValues.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What the right-hand slot of the compact capsule shows, in picker order. Not the
// left slot's list: the cases, their order and some titles differ.
namespace NimboBarRightSlotDisplays {
Q_NAMESPACE
QML_ELEMENT

enum class NimboBarRightSlotDisplay { sessionCount, agent, focusTimer, battery, lever, clock, agentStatus, hidden };
Q_ENUM_NS(NimboBarRightSlotDisplay)

QString title(NimboBarRightSlotDisplay display);

}  // namespace NimboBarRightSlotDisplays

using NimboBarRightSlotDisplay = NimboBarRightSlotDisplays::NimboBarRightSlotDisplay;

template <>
struct RawValueTable<NimboBarRightSlotDisplay> {
    static constexpr std::array<std::pair<NimboBarRightSlotDisplay, const char*>, 8> entries{{
        {NimboBarRightSlotDisplay::sessionCount, "sessionCount"},
        {NimboBarRightSlotDisplay::agent, "agent"},
        {NimboBarRightSlotDisplay::focusTimer, "focusTimer"},
        {NimboBarRightSlotDisplay::battery, "battery"},
        {NimboBarRightSlotDisplay::lever, "lever"},
        {NimboBarRightSlotDisplay::clock, "clock"},
        {NimboBarRightSlotDisplay::agentStatus, "agentStatus"},
        {NimboBarRightSlotDisplay::hidden, "hidden"},
    }};
};
