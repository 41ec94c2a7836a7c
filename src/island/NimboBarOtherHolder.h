#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Who other than the application's own link is connected to the keyboard, as the
// island tells it: nobody else, the agent daemon, or another window of the
// application (a copy of the same user's on another display).
namespace NimboBarOtherHolders {
Q_NAMESPACE
QML_ELEMENT

enum class NimboBarOtherHolder { none, agent, otherWindow };
Q_ENUM_NS(NimboBarOtherHolder)

// Somebody is connected to the keyboard: the application's own link or another holder.
bool linked(bool keyboardConnected, NimboBarOtherHolder other);
// The island's word for the link: "Connected" over the application's own link, else
// "Via Agent", "Other window" or "Offline".
QString linkText(bool keyboardConnected, NimboBarOtherHolder other);

}  // namespace NimboBarOtherHolders

using NimboBarOtherHolder = NimboBarOtherHolders::NimboBarOtherHolder;
