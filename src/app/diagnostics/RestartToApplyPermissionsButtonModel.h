#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The texts of the button that quits and reopens the application after a
// confirmation, and the relaunch itself (relaunchApplicationForPermissionRefresh).
class RestartToApplyPermissionsButtonModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString toolTip READ toolTip CONSTANT)
    Q_PROPERTY(QString alertTitle READ alertTitle CONSTANT)
    Q_PROPERTY(QString alertMessage READ alertMessage CONSTANT)
    Q_PROPERTY(QString cancelTitle READ cancelTitle CONSTANT)
    Q_PROPERTY(QString confirmTitle READ confirmTitle CONSTANT)
public:
    using QObject::QObject;

    static QString toolTip();
    static QString alertTitle();
    static QString alertMessage();
    static QString cancelTitle() { return QStringLiteral("取消"); }
    static QString confirmTitle() { return QStringLiteral("立即重启"); }

    // Quits this copy and starts the next once it has gone.
    Q_INVOKABLE void relaunch();
};
