#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The area of the notch a piece of content is drawn in: the expanded area under the
// notch, or the side left or right of it in the compact state.
namespace CorvaneSection {
Q_NAMESPACE
QML_ELEMENT

enum Value { Expanded, CompactLeading, CompactTrailing };
Q_ENUM_NS(Value)

}  // namespace CorvaneSection
