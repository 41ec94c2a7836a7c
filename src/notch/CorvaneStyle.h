#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// How the notch is drawn: `notch` hangs a shape from the top edge of the screen with
// its top and bottom corner radii, `floating` shows a card with one corner radius, and
// `automatic` is notch on a screen with a camera housing and floating elsewhere,
// resolved per screen. A default-made style is automatic.
class CorvaneStyle {
    Q_GADGET
    QML_VALUE_TYPE(corvaneStyle)
    Q_PROPERTY(Kind kind READ kind CONSTANT)
    Q_PROPERTY(bool isNotch READ isNotch CONSTANT)
    Q_PROPERTY(bool isFloating READ isFloating CONSTANT)
    Q_PROPERTY(bool isAutomatic READ isAutomatic CONSTANT)
    Q_PROPERTY(qreal topCornerRadius READ topCornerRadius CONSTANT)
    Q_PROPERTY(qreal bottomCornerRadius READ bottomCornerRadius CONSTANT)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius CONSTANT)

public:
    enum class Kind { Notch, Floating, Automatic };
    Q_ENUM(Kind)

    CorvaneStyle() = default;

    // With no arguments, the presets: notch(15, 20) and floating(20).
    static CorvaneStyle notch(qreal topCornerRadius = 15, qreal bottomCornerRadius = 20);
    static CorvaneStyle floating(qreal cornerRadius = 20);
    static CorvaneStyle automatic() { return {}; }

    Kind kind() const { return m_kind; }
    bool isNotch() const { return m_kind == Kind::Notch; }
    bool isFloating() const { return m_kind == Kind::Floating; }
    bool isAutomatic() const { return m_kind == Kind::Automatic; }
    // The payloads; 0 for a kind that has none.
    qreal topCornerRadius() const { return m_kind == Kind::Notch ? m_first : 0; }
    qreal bottomCornerRadius() const { return m_kind == Kind::Notch ? m_second : 0; }
    qreal cornerRadius() const { return m_kind == Kind::Floating ? m_first : 0; }

    // The same kind with equal payloads.
    bool operator==(const CorvaneStyle& other) const;

    // "notch(15, 20)", "floating(20)", "auto".
    Q_INVOKABLE QString toString() const;

private:
    CorvaneStyle(Kind kind, qreal first, qreal second) : m_kind(kind), m_first(first), m_second(second) {}

    Kind m_kind = Kind::Automatic;
    qreal m_first = 0;
    qreal m_second = 0;
};
