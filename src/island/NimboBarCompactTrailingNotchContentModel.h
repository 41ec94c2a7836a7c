#pragma once

#include "island/NimboBarCompactNotchContentModel.h"

#include <QColor>
#include <QtQml/qqmlregistration.h>

// The capsule's right side: the right slot, then the microphone glyph, always.
class NimboBarCompactTrailingNotchContentModel : public NimboBarCompactNotchContentModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString micSymbol READ micSymbol NOTIFY contentChanged)
    Q_PROPERTY(QColor micColor READ micColor NOTIFY contentChanged)
public:
    explicit NimboBarCompactTrailingNotchContentModel(QObject* parent = nullptr);

    // "mic.fill" while voice records or listens, else "mic".
    QString micSymbol() const;
    // Recording red wins over listening green; else white at 0.88.
    QColor micColor() const;
};
