#include "app/InAppNotice.h"

#include "island/NimboBarState.h"

InAppNotice::InAppNotice(Scheduler& scheduler, QObject* parent) : QObject(parent), m_hide(scheduler) {}

void InAppNotice::setIsland(NimboBarState* island)
{
    m_island = island;
    updateIsland();
}

void InAppNotice::show(const QString& title, const QString& body)
{
    m_title = title;
    m_body = body;
    m_shown = true;
    m_hide.startSingleShot(shownFor, [this] { hide(); });
    updateIsland();
    emit changed();
}

void InAppNotice::hide()
{
    m_shown = false;
    updateIsland();
    emit changed();
}

void InAppNotice::updateIsland()
{
    if (m_island && m_island->notice() != (m_shown ? m_title : QString()))
        m_island->setNotice(m_shown ? m_title : QString());
}
