#pragma once

#include "platform/GlobalKeyObserver.h"
#include "platform/X11KeyDecoder.h"

#include <QObject>

#include <memory>
#include <thread>

// Key-downs of the whole X display through its record extension: a
// connection of its own is recorded from on a thread, and the presses and
// releases are decoded on the GUI thread in the order they happened. It only
// observes; every key still reaches the window it was meant for. start()
// returns once the server sends (a short wait on the calling thread).
class X11KeyObserver final : public QObject, public GlobalKeyObserver {
public:
    X11KeyObserver();
    ~X11KeyObserver() override;

    bool start(Handler handler) override;
    void stop() override;
    bool isRunning() const override;

    // On the GUI thread: one recorded press or release, in order.
    void deliver(bool press, quint8 keycode);

    struct Recording;

private:

    Handler m_handler;
    X11KeyDecoder m_decoder;
    std::unique_ptr<Recording> m_recording;
};
