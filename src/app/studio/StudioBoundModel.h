#pragma once

#include "studio/QivletStudioViewModel.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The base of a view model that works on the studio given to it in QML: it holds the
// studio weakly and keeps the connections of follow() for as long as that studio is set.
class StudioBoundModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QObject* studio READ studioObject WRITE setStudioObject NOTIFY studioChanged)
public:
    using QObject::QObject;

    QivletStudioViewModel* studio() const { return m_studio; }
    void setStudio(QivletStudioViewModel* studio);
    QObject* studioObject() const { return m_studio; }
    void setStudioObject(QObject* studio) { setStudio(qobject_cast<QivletStudioViewModel*>(studio)); }

signals:
    void studioChanged();

protected:
    // The studio's signals this model reacts to.
    virtual QList<QMetaObject::Connection> follow(QivletStudioViewModel& studio) = 0;
    // After a new studio (or none) is set: what the model shows has changed.
    virtual void studioReplaced() = 0;

private:
    QPointer<QivletStudioViewModel> m_studio;
    QList<QMetaObject::Connection> m_connections;
};
