#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QUuid>

// One line of the keyboard link's log.
struct BLELogEntry {
    Q_GADGET
    Q_PROPERTY(QUuid id MEMBER id)
    Q_PROPERTY(QDateTime timestamp MEMBER timestamp)
    Q_PROPERTY(QString message MEMBER message)
    Q_PROPERTY(bool isError MEMBER isError)
public:
    QUuid id;  // new for every entry
    QDateTime timestamp;
    QString message;
    bool isError = false;

    friend bool operator==(const BLELogEntry&, const BLELogEntry&) = default;
};

Q_DECLARE_METATYPE(BLELogEntry)
