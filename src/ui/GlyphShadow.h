#pragma once

#include "ui/ShadowItem.h"

#include <QFont>

// The soft shadow of a line of text, placed over the Text it shadows (grown by
// `reach`), with that Text's text and font.
class GlyphShadow : public ShadowItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY shadowChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY shadowChanged)
public:
    explicit GlyphShadow(QQuickItem* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    QFont font() const { return m_font; }
    void setFont(const QFont& font);

    void paint(QPainter* painter) override;

private:
    QString m_text;
    QFont m_font;
};
