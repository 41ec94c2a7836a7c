#pragma once

#include "notch/CorvaneState.h"
#include "notch/CorvaneStyle.h"

#include <QObject>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

// The floating card: the expanded content with a clear 15-point inset on every side,
// its corner radius (the stored floating style's, else 20), a 20-point margin around
// it for the shadow, and its vertical offset: the notch height below the panel's top
// while expanded, its whole height with the margin above it otherwise.
class NotchlessViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CorvaneState::Value state READ state WRITE setState NOTIFY changed)
    Q_PROPERTY(CorvaneStyle style READ style WRITE setStyle NOTIFY changed)
    Q_PROPERTY(QSizeF notchSize READ notchSize WRITE setNotchSize NOTIFY changed)
    Q_PROPERTY(QSizeF expandedContentSize READ expandedContentSize WRITE setExpandedContentSize NOTIFY changed)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius NOTIFY changed)
    Q_PROPERTY(QSizeF cardSize READ cardSize NOTIFY changed)
    Q_PROPERTY(QSizeF marginSize READ marginSize NOTIFY changed)
    Q_PROPERTY(qreal windowHeight READ windowHeight NOTIFY changed)
    Q_PROPERTY(qreal yOffset READ yOffset NOTIFY changed)
    Q_PROPERTY(qreal inset READ inset CONSTANT)
    Q_PROPERTY(qreal margin READ margin CONSTANT)

public:
    using QObject::QObject;

    static constexpr qreal kSafeAreaInset = 15;
    static constexpr qreal kMargin = 20;

    CorvaneState::Value state() const { return m_state; }
    void setState(CorvaneState::Value state);
    CorvaneStyle style() const { return m_style; }
    void setStyle(const CorvaneStyle& style);
    QSizeF notchSize() const { return m_notchSize; }
    void setNotchSize(const QSizeF& size);
    QSizeF expandedContentSize() const { return m_content; }
    void setExpandedContentSize(const QSizeF& size);

    qreal cornerRadius() const { return m_style.isFloating() ? m_style.cornerRadius() : 20; }
    QSizeF cardSize() const;
    QSizeF marginSize() const;
    // The card's height with its margin.
    qreal windowHeight() const { return marginSize().height(); }
    qreal yOffset() const;
    qreal inset() const { return kSafeAreaInset; }
    qreal margin() const { return kMargin; }

signals:
    void changed();

private:
    CorvaneState::Value m_state = CorvaneState::Hidden;
    CorvaneStyle m_style;
    QSizeF m_notchSize;
    QSizeF m_content;
};
