/*
 * Makes the spacings readable in QML as constant properties, on a type that is reached only
 * through its owner.
 */
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// QivletUI.spacing in QML.
class QivletUISpacing : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(qreal shell READ shell CONSTANT)
    Q_PROPERTY(qreal page READ page CONSTANT)
    Q_PROPERTY(qreal panel READ panel CONSTANT)
public:
    using QObject::QObject;
    qreal shell() const;
    qreal page() const;
    qreal panel() const;
};
