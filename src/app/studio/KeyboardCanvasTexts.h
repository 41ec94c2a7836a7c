#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The drawn keyboard's texts for QML.
class KeyboardCanvasTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit KeyboardCanvasTexts(QObject* parent = nullptr) : QObject(parent) {}

    // The magnetic base's caption for a MagneticModuleType raw value; an unknown
    // value reads as the empty port.
    Q_INVOKABLE QString magneticBaseCaption(int attachedType) const;
};
