#pragma once

#include "notch/CorvaneInfo.h"
#include "notch/CorvaneInfoLabel.h"
#include "notch/CorvaneSection.h"
#include "notch/CorvaneSpring.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What the presenter's two compact views (CorvaneInfoCompactLeadingView and
// CorvaneInfoCompactTrailingView) show of it: the side's label, 20 points square,
// entering and leaving blurred by 10, scaled to 0.8 about its centre and faded, on the
// spring of the controller's last state change. While the side has no label the last
// one stays drawn, so that it can leave.
class CorvaneInfoCompactViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CorvaneInfo* corvane READ corvane WRITE setCorvane NOTIFY corvaneChanged)
    Q_PROPERTY(CorvaneSection::Value side READ side WRITE setSide NOTIFY sideChanged)

    Q_PROPERTY(bool shown READ isShown NOTIFY labelChanged)
    Q_PROPERTY(QVariant label READ labelValue NOTIFY labelChanged)
    Q_PROPERTY(CorvaneSpring spring READ spring NOTIFY springChanged)
    Q_PROPERTY(qreal labelSize READ labelSize CONSTANT)
    Q_PROPERTY(qreal transitionBlur READ transitionBlur CONSTANT)
    Q_PROPERTY(qreal transitionScale READ transitionScale CONSTANT)

public:
    explicit CorvaneInfoCompactViewModel(QObject* parent = nullptr);

    CorvaneInfo* corvane() const { return m_corvane; }
    void setCorvane(CorvaneInfo* corvane);
    // CompactLeading (the default) or CompactTrailing.
    CorvaneSection::Value side() const { return m_side; }
    void setSide(CorvaneSection::Value side);

    bool isShown() const;
    QVariant labelValue() const;
    CorvaneSpring spring() const;
    qreal labelSize() const { return 20; }
    qreal transitionBlur() const { return 10; }
    qreal transitionScale() const { return 0.8; }

signals:
    void corvaneChanged();
    void sideChanged();
    void labelChanged();
    void springChanged();

private:
    std::optional<CorvaneInfoLabel> current() const;
    void follow();
    void readLabel();

    QPointer<CorvaneInfo> m_corvane;
    CorvaneSection::Value m_side = CorvaneSection::CompactLeading;
    // The label drawn: the side's, or the last one while it has none.
    std::optional<CorvaneInfoLabel> m_drawn;
    QList<QMetaObject::Connection> m_connections;
};
