#pragma once

#include "app/studio/KeyboardCanvasPaintedItem.h"

// A key cap, shared by the keys and the mode key: raised and filled with the
// theme's cap fill (its shadow is a layer of the view), or a recessed panel when
// the theme draws neumorphic caps.
class KeyboardCanvasKeyCapItem : public KeyboardCanvasPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
public:
    explicit KeyboardCanvasKeyCapItem(QQuickItem* parent = nullptr);

    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);

    void paint(QPainter* painter) override;

signals:
    void cornerRadiusChanged();

private:
    double m_cornerRadius = 0;
};
