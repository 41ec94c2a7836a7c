#pragma once

#include <QQuickPaintedItem>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The first generation's lever: its track and knob, for a lever hotspot of
// leverSize. The knob is up while the caption is "自动批准" and then reaches above
// the track; the item's implicit size covers the track and that reach, with the
// track at the bottom.
class KeyboardCanvasLeverItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QSizeF leverSize READ leverSize WRITE setLeverSize NOTIFY leverChanged)
    Q_PROPERTY(QString switchTitle READ switchTitle WRITE setSwitchTitle NOTIFY leverChanged)
    Q_PROPERTY(double knobReach READ knobReach NOTIFY leverChanged)
public:
    explicit KeyboardCanvasLeverItem(QQuickItem* parent = nullptr);

    QSizeF leverSize() const { return m_leverSize; }
    void setLeverSize(const QSizeF& size);
    QString switchTitle() const { return m_switchTitle; }
    void setSwitchTitle(const QString& title);
    // How far the knob sticks out above the track (0 when it is down).
    double knobReach() const;

    void paint(QPainter* painter) override;

signals:
    void leverChanged();

private:
    void relayout();

    QSizeF m_leverSize;
    QString m_switchTitle;
};
