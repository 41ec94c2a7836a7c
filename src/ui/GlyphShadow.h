#pragma once

#include <QColor>
#include <QFont>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The soft shadow of a line of text, drawn without shaders like SoftShadow.
// Place it over the Text it shadows grown by `reach` on each side, with the
// Text's text and font.
class GlyphShadow : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY shadowChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY shadowChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY shadowChanged)
    Q_PROPERTY(qreal verticalOffset READ verticalOffset WRITE setVerticalOffset NOTIFY shadowChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY shadowChanged)
    Q_PROPERTY(int reach READ reach NOTIFY shadowChanged)
public:
    explicit GlyphShadow(QQuickItem* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    QFont font() const { return m_font; }
    void setFont(const QFont& font);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    qreal verticalOffset() const { return m_verticalOffset; }
    void setVerticalOffset(qreal offset);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    int reach() const;

    void paint(QPainter* painter) override;

signals:
    void shadowChanged();

private:
    void changed();

    QString m_text;
    QFont m_font;
    qreal m_radius = 0;
    qreal m_verticalOffset = 0;
    QColor m_color = QColor(0, 0, 0);
};
