#pragma once

#include "notch/CorvaneInfo.h"
#include "notch/CorvaneStyle.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// What CorvaneInfoInfoView shows of its presenter: a row 40 points high with the icon
// (when there is one) 10 points before the title and, under it, the description. The
// texts are translation keys. Title and description take the presenter's text colour
// (the description at half its opacity) and otherwise white (and white at half)
// under the notch style, else the label and secondary label colours.
class CorvaneInfoInfoViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CorvaneInfo* corvane READ corvane WRITE setCorvane NOTIFY corvaneChanged)
    Q_PROPERTY(CorvaneStyle notchStyle READ notchStyle WRITE setNotchStyle NOTIFY notchStyleChanged)

    Q_PROPERTY(bool hasIcon READ hasIcon NOTIFY contentChanged)
    Q_PROPERTY(QVariant icon READ icon NOTIFY contentChanged)
    Q_PROPERTY(QString titleText READ titleText NOTIFY contentChanged)
    Q_PROPERTY(bool hasDescription READ hasDescription NOTIFY contentChanged)
    Q_PROPERTY(QString descriptionText READ descriptionText NOTIFY contentChanged)
    Q_PROPERTY(qreal textSpacing READ textSpacing NOTIFY contentChanged)
    Q_PROPERTY(QColor titleColor READ titleColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor descriptionColor READ descriptionColor NOTIFY colorsChanged)
    Q_PROPERTY(qreal rowHeight READ rowHeight CONSTANT)
    Q_PROPERTY(qreal spacing READ spacing CONSTANT)

public:
    explicit CorvaneInfoInfoViewModel(QObject* parent = nullptr);

    CorvaneInfo* corvane() const { return m_corvane; }
    void setCorvane(CorvaneInfo* corvane);
    CorvaneStyle notchStyle() const { return m_style; }
    void setNotchStyle(const CorvaneStyle& style);

    bool hasIcon() const;
    QVariant icon() const;
    QString titleText() const;
    bool hasDescription() const;
    QString descriptionText() const;
    // Between title and description; none without a description.
    qreal textSpacing() const { return hasDescription() ? 2 : 0; }
    QColor titleColor() const;
    QColor descriptionColor() const;
    qreal rowHeight() const { return 40; }
    qreal spacing() const { return 10; }

signals:
    void corvaneChanged();
    void notchStyleChanged();
    void contentChanged();
    void colorsChanged();

private:
    QPointer<CorvaneInfo> m_corvane;
    CorvaneStyle m_style;
    QList<QMetaObject::Connection> m_connections;
};
