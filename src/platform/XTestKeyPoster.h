#pragma once

#include "foundation/Scheduler.h"
#include "platform/KeyPoster.h"

#include <QMetaObject>

#include <chrono>
#include <map>

class SyntheticKeyLedger;
struct _XDisplay;

// Keysyms posted through the X test extension on a connection of its own, opened
// on first use and kept. A keysym is mapped on a spare key code for its strokes
// and mapped back 100 ms after the last of them (never while its key is held);
// every stroke is noted in the ledger before it is sent, so the key event tap
// knows it for this process's own. The strokes leave on the next turn of the
// event loop: a key event tap deciding on a press holds the keyboard frozen in a
// grab, and a key posted before it lets go would go to the grab. On the GUI thread.
class XTestKeyPoster final : public KeyPoster {
public:
    XTestKeyPoster(Scheduler& scheduler, SyntheticKeyLedger& ledger);
    // Lets go of held keys and maps every code back, as it does when the
    // application quits: the server would keep them down after we are gone.
    ~XTestKeyPoster() override;
    XTestKeyPoster(const XTestKeyPoster&) = delete;
    XTestKeyPoster& operator=(const XTestKeyPoster&) = delete;

    bool post(const QList<KeyStroke>& burst) override;
    using KeyPoster::post;
    int spareCodeCount() override;

    // Clients may read the key map a while after the event that needed it.
    static constexpr std::chrono::milliseconds kMapBackDelay{100};

private:
    struct Mapping {
        quint32 keysym = 0;
        bool held = false;
        Scheduler::TimerId mapBack = 0;
    };
    bool open();
    // Codes without keysyms that are no modifier and not mapped by us, in order.
    QList<quint8> freeSpareCodes();
    bool setKeysym(quint8 code, quint32 keysym);
    void mapBack(quint8 code);
    void send();
    void releaseAll();

    Scheduler& m_scheduler;
    SyntheticKeyLedger& m_ledger;
    _XDisplay* m_display = nullptr;
    std::map<quint8, Mapping> m_mapped;
    Scheduler::TimerId m_send = 0;
    QMetaObject::Connection m_quit;
};
