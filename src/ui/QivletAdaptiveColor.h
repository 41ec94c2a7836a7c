#pragma once

#include "ui/QivletDynamicColor.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// A named dynamic colour in QML: `color` is the light or the dark variant, for the
// appearance in force, and follows it.
//   QivletAdaptiveColor { id: accent; name: "Market.accent"; light: "#0a7"; dark: "#3c9" }
class QivletAdaptiveColor : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY definitionChanged)
    Q_PROPERTY(QColor light READ light WRITE setLight NOTIFY definitionChanged)
    Q_PROPERTY(QColor dark READ dark WRITE setDark NOTIFY definitionChanged)
    Q_PROPERTY(QColor color READ color NOTIFY colorChanged)
public:
    explicit QivletAdaptiveColor(QObject* parent = nullptr);

    QString name() const { return m_color.name(); }
    void setName(const QString& name);
    QColor light() const { return m_color.light(); }
    void setLight(const QColor& light);
    QColor dark() const { return m_color.dark(); }
    void setDark(const QColor& dark);
    QColor color() const;

signals:
    void definitionChanged();
    void colorChanged();

private:
    void redefine(QivletDynamicColor color);

    QivletDynamicColor m_color;
};
