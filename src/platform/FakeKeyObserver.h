#pragma once

#include "platform/GlobalKeyObserver.h"

// Stand-in for tests: key-downs are pressed by hand, and it can be told to decline.
class FakeKeyObserver final : public GlobalKeyObserver {
public:
    bool start(Handler handler) override;
    void stop() override;
    bool isRunning() const override { return m_running; }

    void setDeclines(bool declines) { m_declines = declines; }
    // Calls the handler as the desktop would; nothing while stopped.
    void press(quint16 keyCode, quint32 modifiers = 0);
    int starts() const { return m_starts; }
    int stops() const { return m_stops; }

private:
    Handler m_handler;
    bool m_running = false;
    bool m_declines = false;
    int m_starts = 0;
    int m_stops = 0;
};
