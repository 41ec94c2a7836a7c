/*
 * Filters events so that a Quit sent to the application object is swallowed until `m_confirmed`
 * returns true.
 */
#include "app/PlatformQuitFilter.h"

#include <QCoreApplication>
#include <QEvent>

PlatformQuitFilter::PlatformQuitFilter(std::function<bool()> confirmed, std::function<void()> requested, QObject* parent)
    : QObject(parent), m_confirmed(std::move(confirmed)), m_requested(std::move(requested))
{
}

bool PlatformQuitFilter::eventFilter(QObject* watched, QEvent* event)
{
    // `m_confirmed` is evaluated last, so other events never call it.
    if (event->type() != QEvent::Quit || watched != QCoreApplication::instance() || m_confirmed())
        return QObject::eventFilter(watched, event);
    m_requested();
    // True stops delivery, so QCoreApplication never handles this Quit.
    return true;
}
