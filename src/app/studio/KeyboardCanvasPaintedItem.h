#pragma once

#include "app/studio/KeyboardCanvasAppearance.h"
#include "app/studio/KeyboardCanvasTheme.h"

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The base of the drawn keyboard's painted parts: the appearance they draw in,
// its theme, and a repaint whenever either changes.
class KeyboardCanvasPaintedItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString appearance READ appearanceValue WRITE setAppearanceValue NOTIFY appearanceChanged)
public:
    explicit KeyboardCanvasPaintedItem(QQuickItem* parent = nullptr);

    QString appearanceValue() const { return KeyboardCanvasAppearances::rawValue(m_appearance); }
    void setAppearanceValue(const QString& value);
    KeyboardCanvasAppearance appearance() const { return m_appearance; }
    const KeyboardCanvasTheme& theme() const;

signals:
    void appearanceChanged();

private:
    KeyboardCanvasAppearance m_appearance = KeyboardCanvasAppearance::studioLight;
};
