#pragma once

#include <QPainterPath>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class CorvanePanel;

// Marks what a view draws in a CorvanePanel: while the item is visible (and not fully
// transparent), its outline belongs to the panel's shape, so the pointer reaches the
// panel there and passes through everywhere else. The outline is a rounded rectangle of
// `radius` when it is set, else the notch outline of the two corner radii (a plain
// rectangle when both are 0). It draws nothing itself; outside a panel it does nothing.
class CorvaneDrawnRegion : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(qreal topCornerRadius READ topCornerRadius WRITE setTopCornerRadius NOTIFY topCornerRadiusChanged)
    Q_PROPERTY(qreal bottomCornerRadius READ bottomCornerRadius WRITE setBottomCornerRadius NOTIFY
                   bottomCornerRadiusChanged)

public:
    explicit CorvaneDrawnRegion(QQuickItem* parent = nullptr);
    ~CorvaneDrawnRegion() override;

    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    qreal topCornerRadius() const { return m_top; }
    void setTopCornerRadius(qreal radius);
    qreal bottomCornerRadius() const { return m_bottom; }
    void setBottomCornerRadius(qreal radius);

    // In the item's own coordinates.
    QPainterPath outline() const;
    // Whether it counts: visible, and its opacity and its ancestors' not 0.
    bool isShown() const;

signals:
    void radiusChanged();
    void topCornerRadiusChanged();
    void bottomCornerRadiusChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    friend class CorvanePanel;
    void changed();

    qreal m_radius = 0;
    qreal m_top = 0;
    qreal m_bottom = 0;
    QPointer<CorvanePanel> m_panel;
};
