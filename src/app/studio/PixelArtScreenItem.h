#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The base of the pixel-art display previews: a black screen with rounded corners
// (`cornerRadius`, 0 for square ones) that knows whether it is shown, that is
// visible in a shown window. What lies on the screen is the subclass's.
class PixelArtScreenItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
public:
    explicit PixelArtScreenItem(QQuickItem* parent = nullptr);

    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    bool isShown() const { return m_shown; }

    void paint(QPainter* painter) final;

signals:
    void cornerRadiusChanged();

protected:
    // Paints over the black screen, clipped to its corners.
    virtual void paintScreen(QPainter& painter) = 0;
    // Called each time the item comes on screen or leaves it.
    virtual void shownChanged() {}

    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void updateShown(QQuickWindow* window);

    QMetaObject::Connection m_windowVisibility;
    double m_cornerRadius = 0;
    bool m_shown = false;
};
