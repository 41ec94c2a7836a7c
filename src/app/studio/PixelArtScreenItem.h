#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The base of the pixel-art display previews: a black screen with rounded corners
// (`cornerRadius`, 0 for square ones) that knows whether it is shown, that is
// visible in a shown window, and whether that window is at rest (WindowRest), when
// what plays on it holds its frame. What lies on the screen is the subclass's.
class PixelArtScreenItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
public:
    explicit PixelArtScreenItem(QQuickItem* parent = nullptr);

    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    bool isShown() const { return m_shown; }
    bool isResting() const { return m_resting; }

    void paint(QPainter* painter) final;

signals:
    void cornerRadiusChanged();

protected:
    // Paints over the black screen, clipped to its corners.
    virtual void paintScreen(QPainter& painter) = 0;
    // Called each time the item comes on screen or leaves it.
    virtual void shownChanged() {}
    // Called each time its window starts or stops resting.
    virtual void restingChanged() {}

    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void updateShown(QQuickWindow* window);
    void updateResting(QQuickWindow* window);

    QMetaObject::Connection m_windowVisibility;
    QMetaObject::Connection m_windowRest;
    double m_cornerRadius = 0;
    bool m_shown = false;
    bool m_resting = false;
};
