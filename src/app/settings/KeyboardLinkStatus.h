#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What the sidebar's device card reads of the keyboard link: connection, name and
// battery. The application hands the card its one link behind this interface;
// tests hand it a fake.
class KeyboardLinkStatus : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed over by the application")
public:
    using QObject::QObject;

    virtual bool isConnected() const = 0;
    // The keyboard's Bluetooth name as last read, also by another copy of the user's
    // (kept); absent while none was ever read.
    virtual std::optional<QString> deviceName() const = 0;
    // Percent; 0 until the keyboard reported its charge.
    virtual int batteryLevel() const = 0;

signals:
    // Any of the three changed.
    void changed();
};
