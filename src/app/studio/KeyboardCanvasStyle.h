#pragma once

#include "app/studio/KeyboardCanvasTheme.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The canvas theme for QML: the preset of the appearance, renewed when the
// appearance in force changes studioLight's system colours.
class KeyboardCanvasStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString appearance READ appearance WRITE setAppearance NOTIFY themeChanged)
    Q_PROPERTY(KeyboardCanvasTheme theme READ theme NOTIFY themeChanged)
public:
    explicit KeyboardCanvasStyle(QObject* parent = nullptr);

    QString appearance() const { return KeyboardCanvasAppearances::rawValue(m_appearance); }
    void setAppearance(const QString& value);
    KeyboardCanvasTheme theme() const;

signals:
    void themeChanged();

private:
    KeyboardCanvasAppearance m_appearance = KeyboardCanvasAppearance::studioLight;
};
