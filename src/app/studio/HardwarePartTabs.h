#pragma once

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The fixed look of each part's tab for the part tab bar.
class HardwarePartTabs : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // {"label", "symbol", "tooltip"} of a part named by its raw value; empty texts
    // for a name that is no part.
    Q_INVOKABLE QVariantMap tab(const QString& part) const;
};
