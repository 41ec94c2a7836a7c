#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The agent tab's section picker: one segment per section, in section order.
class QivletAgentSectionPickerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Each {section: raw value, title, subtitle}.
    Q_PROPERTY(QVariantList segments READ segments CONSTANT)
public:
    using QObject::QObject;

    static QVariantList segments();
};
