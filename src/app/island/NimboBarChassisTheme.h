#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The shared colours of the island keyboard's key caps: every face runs from
// keyFace at the top down to keyFacePressed (the pressed look is the cap's own
// scale and offset, not this colour).
class NimboBarChassisTheme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor keyFace READ keyFace CONSTANT)
    Q_PROPERTY(QColor keyFacePressed READ keyFacePressed CONSTANT)
public:
    using QObject::QObject;

    static QColor keyFace() { return QColor::fromRgbF(0.16f, 0.17f, 0.19f); }
    static QColor keyFacePressed() { return QColor::fromRgbF(0.11f, 0.12f, 0.14f); }
};
