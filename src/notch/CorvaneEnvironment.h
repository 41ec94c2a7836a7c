#pragma once

#include "notch/CorvaneSection.h"
#include "notch/CorvaneStyle.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQuickItem;

// The notch's environment for content views, as an attached property of any item:
// `CorvaneEnvironment.notchStyle` and `CorvaneEnvironment.notchSection`. A value set on
// an item holds for it and everything under it in the item tree, down to an item that
// sets its own; where nobody sets one, the style is automatic and the section expanded.
// Values are resolved again when the item or one of its ancestors changes parents.
class CorvaneEnvironment : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("CorvaneEnvironment is an attached property")
    QML_ATTACHED(CorvaneEnvironment)
    Q_PROPERTY(CorvaneStyle notchStyle READ notchStyle WRITE setNotchStyle RESET resetNotchStyle NOTIFY
                   notchStyleChanged)
    Q_PROPERTY(CorvaneSection::Value notchSection READ notchSection WRITE setNotchSection RESET resetNotchSection
                   NOTIFY notchSectionChanged)

public:
    explicit CorvaneEnvironment(QObject* owner);

    static CorvaneEnvironment* qmlAttachedProperties(QObject* owner);

    // The values in force at `item` (which need not have the attached object).
    static CorvaneStyle notchStyleAt(const QQuickItem* item);
    static CorvaneSection::Value notchSectionAt(const QQuickItem* item);

    CorvaneStyle notchStyle() const { return m_resolvedStyle; }
    void setNotchStyle(const CorvaneStyle& style);
    void resetNotchStyle();
    CorvaneSection::Value notchSection() const { return m_resolvedSection; }
    void setNotchSection(CorvaneSection::Value section);
    void resetNotchSection();

signals:
    void notchStyleChanged();
    void notchSectionChanged();

private:
    QQuickItem* item() const;
    // Reads the values anew, follows the current ancestors and tells what changed.
    void resolve();
    // Resolves every attached object below the owner after one of its values changed.
    void resolveBelow();
    void watchAncestors();

    std::optional<CorvaneStyle> m_style;
    std::optional<CorvaneSection::Value> m_section;
    CorvaneStyle m_resolvedStyle;
    CorvaneSection::Value m_resolvedSection = CorvaneSection::Expanded;
    QList<QMetaObject::Connection> m_ancestorConnections;
};
