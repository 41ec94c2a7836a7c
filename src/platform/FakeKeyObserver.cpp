/*
 * Counts changes between stopped and running, so a repeated start or stop adds nothing.
 */
#include "platform/FakeKeyObserver.h"

bool FakeKeyObserver::start(Handler handler)
{
    if (m_declines)
        return false;
    if (!m_running)
        ++m_starts;
    // A start while running still replaces the handler.
    m_handler = std::move(handler);
    m_running = true;
    return true;
}

void FakeKeyObserver::stop()
{
    if (m_running)
        ++m_stops;
    m_running = false;
    m_handler = {};
}

void FakeKeyObserver::press(quint16 keyCode, quint32 modifiers)
{
    if (m_running && m_handler)
        m_handler(GlobalKeyEvent{keyCode, modifiers});
}
