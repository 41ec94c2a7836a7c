#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The Linux wording table for QML: QivletWording.text("nativeTranscription") is the
// text shown where the documented one names a macOS facility (see LinuxWording).
class QivletWording : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // An unknown key gives the empty text and a warning, which fails the QML load checks.
    Q_INVOKABLE QString text(const QString& key) const;
};
