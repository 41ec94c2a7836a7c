#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The resting-state kind picker's buttons (QivletIslandStateKindPicker): one per
// kind, in the kinds' order, each {kind: raw value, title}. The selection is the
// host's; the picker shows it and hands a press back.
class QivletIslandStateKindPickerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList options READ options CONSTANT)
public:
    using QObject::QObject;
    static QVariantList options();
};
