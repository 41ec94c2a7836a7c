#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// What the notch panel shows: its expanded content, its compact sides beside the
// notch, or nothing.
namespace CorvaneState {
Q_NAMESPACE
QML_ELEMENT

enum Value { Expanded, Compact, Hidden };
Q_ENUM_NS(Value)

}  // namespace CorvaneState
