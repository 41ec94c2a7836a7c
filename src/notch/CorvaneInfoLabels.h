#pragma once

#include "notch/CorvaneInfoLabel.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QQmlComponent;

// Makes info labels in QML: `CorvaneInfoLabels.systemImage("bolt.fill", "orange")`,
// `CorvaneInfoLabels.progress(progress, undefined, overlayComponent)`,
// `CorvaneInfoLabels.content(component)`. A colour left undefined (or invalid) is
// absent; a component is created once, here, in the context it was declared in, and
// must make an item.
class CorvaneInfoLabels : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE CorvaneInfoLabel image(const QUrl& source) const;
    Q_INVOKABLE CorvaneInfoLabel systemImage(const QString& systemName, const QVariant& color = {}) const;
    Q_INVOKABLE CorvaneInfoLabel progress(CorvaneInfoProgress* progress, const QVariant& color = {},
                                          QQmlComponent* overlay = nullptr) const;
    Q_INVOKABLE CorvaneInfoLabel content(QQmlComponent* component) const;

    // An absent colour for undefined, null or anything that is no colour.
    static std::optional<QColor> colorOf(const QVariant& color);

private:
    CorvaneInfoLabelStyle::Builder builderOf(QQmlComponent* component) const;
};
