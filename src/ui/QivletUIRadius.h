/*
 * Makes the corner radii readable in QML as constant properties, which bindings read without
 * waiting for changes; the type cannot be created there by name.
 */
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// QivletUI.radius in QML.
class QivletUIRadius : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(qreal small READ small CONSTANT)
    Q_PROPERTY(qreal medium READ medium CONSTANT)
    Q_PROPERTY(qreal large READ large CONSTANT)
    Q_PROPERTY(qreal pill READ pill CONSTANT)
public:
    using QObject::QObject;
    qreal small() const;
    qreal medium() const;
    qreal large() const;
    qreal pill() const;
};
