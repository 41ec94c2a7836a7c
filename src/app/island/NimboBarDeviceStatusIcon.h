#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One symbol of the device status row: a system symbol, its tint and what it
// says to assistive technology.
struct NimboBarDeviceStatusIcon {
    Q_GADGET
    QML_VALUE_TYPE(nimboBarDeviceStatusIcon)
    Q_PROPERTY(QString systemName MEMBER systemName)
    Q_PROPERTY(QColor tint MEMBER tint)
    Q_PROPERTY(QString accessibilityLabel MEMBER accessibilityLabel)

public:
    QString systemName;
    QColor tint;
    QString accessibilityLabel;

    friend bool operator==(const NimboBarDeviceStatusIcon&, const NimboBarDeviceStatusIcon&) = default;
};
