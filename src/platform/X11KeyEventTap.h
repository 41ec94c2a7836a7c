#pragma once

#include "foundation/Scheduler.h"
#include "platform/KeyEventTap.h"

#include <QObject>

#include <bitset>
#include <chrono>
#include <map>
#include <memory>

class QSocketNotifier;
class SyntheticKeyLedger;
struct _XDisplay;

// The key event tap of an X display. It holds passive grabs on the root window
// for the watched keys only, each also with Caps Lock and Num Lock, and the
// keyboard stays frozen at a grabbed press until the handler has decided: a
// swallowed press reaches no window, a passed one is replayed to the window it
// was meant for. A swallowed press also ends the grab it began, so that keys
// posted while it is held (the voice relay's) reach their windows; its repeats
// still come here, and its release, which then reaches the window in front as
// well, is looked for every 10 ms on the scheduler. A press or release the ledger
// knows as this process's own carries the marker. Events are read on the GUI
// thread from the connection's socket.
class X11KeyEventTap final : public QObject, public KeyEventTap {
public:
    X11KeyEventTap(SyntheticKeyLedger& ledger, qint64 syntheticUserData, Scheduler& scheduler = Scheduler::standard());
    ~X11KeyEventTap() override;

    bool setKeys(const QList<TapKey>& keys) override;
    bool start(Handler handler) override;
    void stop() override;
    // X never switches a grab off by itself.
    void reenable() override {}
    bool isInstalled() const override { return m_display != nullptr; }
    // The keys whose grab the server refused as another client's (BadAccess).
    QList<TapKey> heldElsewhere() const override { return m_heldElsewhere; }

    static constexpr std::chrono::milliseconds kReleasePoll{10};

private:
    struct Grab {
        int keycode;
        unsigned state;
    };
    bool grab();
    void ungrab();
    void readEvents();
    void readSoon();
    void pollReleases();

    SyntheticKeyLedger& m_ledger;
    const qint64 m_marker;
    QList<TapKey> m_keys;
    QList<TapKey> m_heldElsewhere;
    Handler m_handler;
    _XDisplay* m_display = nullptr;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QList<Grab> m_grabs;
    std::bitset<256> m_swallowed;  // presses swallowed whose release is still to come
    std::map<quint8, quint64> m_ungrabbed;  // of those, the ones whose grab ended: their flags
    ScopedTimer m_releasePoll;
};
