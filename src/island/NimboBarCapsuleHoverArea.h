#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A hover area that counts the pointer as over it only where it contains the
// point: with a capsule shape as its containment mask, only inside the pill, so
// crossing the frame's corners tells nothing. `hovered` changes once per crossing.
class NimboBarCapsuleHoverArea : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hovered READ isHovered NOTIFY hoveredChanged)
public:
    explicit NimboBarCapsuleHoverArea(QQuickItem* parent = nullptr);

    bool isHovered() const { return m_hovered; }

signals:
    void hoveredChanged();

protected:
    void hoverEnterEvent(QHoverEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;

private:
    void setHovered(bool hovered);

    bool m_hovered = false;
};
