#pragma once

#include "studio/QivletKeyRole.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The help centre's canvas page: what Key 2 to Key 4 send by default, read where the
// keys take their defaults, so that the page quotes what a new configuration holds.
class CanvasTopicViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString approveKeyLine READ approveKeyLine CONSTANT)
    Q_PROPERTY(QString rejectKeyLine READ rejectKeyLine CONSTANT)
    Q_PROPERTY(QString submitKeyLine READ submitKeyLine CONSTANT)

public:
    explicit CanvasTopicViewModel(QObject* parent = nullptr) : QObject(parent) {}

    QString approveKeyLine() const;
    QString rejectKeyLine() const;
    QString submitKeyLine() const;

    // The key's default shortcut in the three tools' modes: "默认 Enter" when they
    // agree, else "依 Mode 默认：Escape / Backspace / Escape".
    static QString defaults(QivletKeyRole role);
};
