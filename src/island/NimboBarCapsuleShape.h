#pragma once

#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

// A pill of the given size (its ends half circles) as an item's containment mask,
// so that the item's rectangular corners outside the pill take no pointer.
class NimboBarCapsuleShape : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY shapeChanged)
    Q_PROPERTY(double height READ height WRITE setHeight NOTIFY shapeChanged)
public:
    using QObject::QObject;

    double width() const { return m_width; }
    void setWidth(double width);
    double height() const { return m_height; }
    void setHeight(double height);

    // In the item's coordinates; the outline itself counts as inside.
    Q_INVOKABLE bool contains(const QPointF& point) const;

signals:
    void shapeChanged();

private:
    double m_width = 0;
    double m_height = 0;
};
