#pragma once

#include "notch/CorvaneSpring.h"
#include "notch/CorvaneState.h"
#include "notch/CorvaneStyle.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// What the panel's root view adds to the notch or notchless view: which of the two
// it shows (the notch view for the notch style), the shadow that follows state and
// hover, and the spring hover changes move on.
class NotchContentViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CorvaneState::Value state READ state WRITE setState NOTIFY changed)
    Q_PROPERTY(bool isHovering READ isHovering WRITE setHovering NOTIFY changed)
    Q_PROPERTY(bool increasesShadow READ increasesShadow WRITE setIncreasesShadow NOTIFY changed)
    Q_PROPERTY(CorvaneStyle style READ style WRITE setStyle NOTIFY changed)
    Q_PROPERTY(bool showsNotchView READ showsNotchView NOTIFY changed)
    Q_PROPERTY(qreal shadowOpacity READ shadowOpacity NOTIFY changed)
    Q_PROPERTY(qreal shadowRadius READ shadowRadius NOTIFY changed)
    Q_PROPERTY(CorvaneSpring hoverSpring READ hoverSpring CONSTANT)

public:
    using QObject::QObject;

    CorvaneState::Value state() const { return m_state; }
    void setState(CorvaneState::Value state);
    bool isHovering() const { return m_hovering; }
    void setHovering(bool hovering);
    // The controller's hover behaviour holds increaseShadow.
    bool increasesShadow() const { return m_increasesShadow; }
    void setIncreasesShadow(bool increases);
    CorvaneStyle style() const { return m_style; }
    void setStyle(const CorvaneStyle& style);

    bool showsNotchView() const { return m_style.isNotch(); }
    qreal shadowOpacity() const;
    qreal shadowRadius() const;
    static CorvaneSpring hoverSpring();

    // A namespace identifier no other view of the process has handed out (never 0).
    Q_INVOKABLE static int freshNamespaceId();

signals:
    void changed();

private:
    CorvaneState::Value m_state = CorvaneState::Hidden;
    bool m_hovering = false;
    bool m_increasesShadow = false;
    CorvaneStyle m_style;
};
