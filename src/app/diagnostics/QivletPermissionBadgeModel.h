#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The permission badge's status: "已开启" when granted, "未开启" when not.
class QivletPermissionBadgeModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool granted READ granted WRITE setGranted NOTIFY grantedChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY grantedChanged)
public:
    using QObject::QObject;

    bool granted() const { return m_granted; }
    void setGranted(bool granted);
    QString statusText() const { return statusText(m_granted); }
    static QString statusText(bool granted);

signals:
    void grantedChanged();

private:
    bool m_granted = false;
};
