/*
 * Notes the first press anywhere in the application through an event filter on the application
 * object, which sees the events of its objects in the GUI thread.
 */
#include "app/usercenter/UserInputWatch.h"

#include <QCoreApplication>
#include <QEvent>

UserInputWatch::UserInputWatch(QObject* parent) : QObject(parent) {}

UserInputWatch::~UserInputWatch() { stop(); }

void UserInputWatch::start()
{
    // Reset even while already watching, so a second start() forgets earlier input without
    // installing the filter twice.
    m_seen = false;
    if (m_watching || !QCoreApplication::instance())
        return;
    QCoreApplication::instance()->installEventFilter(this);
    m_watching = true;
}

void UserInputWatch::stop()
{
    if (!m_watching)
        return;
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
    m_watching = false;
}

bool UserInputWatch::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::KeyPress:
        m_seen = true;
        // One press settles the answer; m_seen outlives stop().
        stop();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
