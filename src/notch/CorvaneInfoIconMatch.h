#pragma once

#include "notch/CorvaneSpring.h"

#include <QMatrix4x4>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <array>

class Corvane;

// The shared element "info_icon" of an info presenter: its expanded icon and its
// compact leading label. While the presenter converts in place (the icon doubles as
// the compact leading label) and its controller has a namespace, the member shown for
// the controller's new state (the icon expanded, the label compact) starts where the
// other member, still on screen in the same window, stands, and moves and scales to
// its own place on the show spring. Otherwise each member lays out alone.
class CorvaneInfoIconMatch : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The icon match belongs to its info presenter")
    Q_PROPERTY(bool active READ isActive NOTIFY activeChanged)
    Q_PROPERTY(CorvaneSpring spring READ spring NOTIFY springChanged)

public:
    enum Member { Icon, CompactLeading };
    Q_ENUM(Member)

    static constexpr const char* identifier = "info_icon";

    explicit CorvaneInfoIconMatch(QObject* parent = nullptr);

    // The controller whose state and namespace count, and whether the members pair at all.
    void attach(Corvane* controller, bool pairs);

    bool isActive() const;
    CorvaneSpring spring() const;

    // The item that draws `member` (the last one set).
    Q_INVOKABLE void setItem(CorvaneInfoIconMatch::Member member, QQuickItem* item);
    // Where `member`, just shown, starts its way: the other member's window rectangle
    // when they pair now; undefined otherwise.
    Q_INVOKABLE QVariant startRect(CorvaneInfoIconMatch::Member member) const;
    // The transform that draws `item` at `progress` (0 to 1) of its way from `from`
    // (window coordinates) to its own place; none at the end or for an item of no size.
    Q_INVOKABLE QMatrix4x4 transformAt(QQuickItem* item, const QRectF& from, qreal progress) const;

signals:
    void activeChanged();
    void springChanged();

private:
    QPointer<Corvane> m_controller;
    bool m_pairs = false;
    std::array<QPointer<QQuickItem>, 2> m_items;
    QMetaObject::Connection m_namespaceConnection;
    QMetaObject::Connection m_shellConnection;
};
