#include "platform/X11KeyEventTap.h"

#include "platform/SyntheticKeyLedger.h"
#include "platform/X11KeyDecoder.h"

#include <QSocketNotifier>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

int grabErrors = 0;
int grabsHeldElsewhere = 0;

int countError(Display*, XErrorEvent* error)
{
    ++grabErrors;
    // A passive grab another client has already.
    if (error->error_code == BadAccess)
        ++grabsHeldElsewhere;
    return 0;
}

// The modifier bit Num Lock sets on this display; Mod2 when none is found.
unsigned numLockMask(Display* display)
{
    unsigned mask = 0;
    const KeyCode numLock = XKeysymToKeycode(display, XK_Num_Lock);
    if (XModifierKeymap* map = XGetModifierMapping(display)) {
        for (int index = 0; index < 8 && numLock; ++index) {
            for (int k = 0; k < map->max_keypermod; ++k) {
                if (map->modifiermap[index * map->max_keypermod + k] == numLock)
                    mask = 1u << index;
            }
        }
        XFreeModifiermap(map);
    }
    return mask ? mask : Mod2Mask;
}

}  // namespace

X11KeyEventTap::X11KeyEventTap(SyntheticKeyLedger& ledger, qint64 syntheticUserData, Scheduler& scheduler)
    : m_ledger(ledger), m_marker(syntheticUserData), m_releasePoll(scheduler)
{
}

X11KeyEventTap::~X11KeyEventTap() { stop(); }

bool X11KeyEventTap::setKeys(const QList<TapKey>& keys)
{
    m_keys = keys;
    if (!m_display)
        return true;
    ungrab();
    const bool grabbed = grab();
    readSoon();
    return grabbed;
}

bool X11KeyEventTap::start(Handler handler)
{
    if (m_display) {
        m_handler = std::move(handler);
        return true;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    m_display = display;
    Bool detectable = False;
    XkbSetDetectableAutoRepeat(display, True, &detectable);
    if (!grab()) {
        stop();
        return false;
    }
    m_handler = std::move(handler);
    m_notifier = std::make_unique<QSocketNotifier>(ConnectionNumber(display), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &X11KeyEventTap::readEvents);
    readSoon();
    return true;
}

void X11KeyEventTap::stop()
{
    m_notifier.reset();
    if (m_display) {
        // Closing the connection also ends its grabs and thaws a frozen keyboard.
        XCloseDisplay(m_display);
        m_display = nullptr;
    }
    m_grabs.clear();
    m_swallowed.reset();
    m_ungrabbed.clear();
    m_releasePoll.cancel();
    m_handler = nullptr;
}

bool X11KeyEventTap::grab()
{
    const Window root = DefaultRootWindow(m_display);
    const unsigned numLock = numLockMask(m_display);
    const unsigned extras[] = {0, LockMask, numLock, LockMask | numLock};
    const auto previous = XSetErrorHandler(countError);
    grabErrors = 0;
    m_heldElsewhere.clear();
    bool known = true;
    for (const TapKey& key : m_keys) {
        const std::optional<quint8> keycode = X11KeyDecoder::keycodeOf(key.keyCode);
        if (!keycode) {
            known = false;
            continue;
        }
        grabsHeldElsewhere = 0;
        const unsigned state = X11KeyDecoder::stateOfFlags(key.modifiers) & ~unsigned(LockMask);
        for (const unsigned extra : extras) {
            const Grab grab{*keycode, state | extra};
            bool already = false;
            for (const Grab& held : m_grabs)
                already = already || (held.keycode == grab.keycode && held.state == grab.state);
            if (already)
                continue;
            XGrabKey(m_display, grab.keycode, grab.state, root, False, GrabModeAsync, GrabModeSync);
            m_grabs.append(grab);
        }
        // The key's own answer, so that the one another client holds is known.
        XSync(m_display, False);
        if (grabsHeldElsewhere && !m_heldElsewhere.contains(key))
            m_heldElsewhere.append(key);
    }
    XSetErrorHandler(previous);
    // A key another client holds (or one X cannot name) is a refusal: none stays grabbed.
    if (!known || grabErrors) {
        ungrab();
        return false;
    }
    return true;
}

void X11KeyEventTap::ungrab()
{
    const Window root = DefaultRootWindow(m_display);
    const auto previous = XSetErrorHandler(countError);
    for (const Grab& grab : std::as_const(m_grabs))
        XUngrabKey(m_display, grab.keycode, grab.state, root);
    XSync(m_display, False);
    XSetErrorHandler(previous);
    m_grabs.clear();
}

void X11KeyEventTap::readSoon()
{
    // Xlib may already hold events read off the socket while it waited for a reply.
    QMetaObject::invokeMethod(this, &X11KeyEventTap::readEvents, Qt::QueuedConnection);
}

void X11KeyEventTap::readEvents()
{
    while (m_display && XPending(m_display) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
        if (event.type != KeyPress && event.type != KeyRelease)
            continue;
        const XKeyEvent& key = event.xkey;
        const bool press = event.type == KeyPress;
        const auto keycode = static_cast<quint8>(key.keycode);
        TappedKeyEvent tapped;
        tapped.type = press ? TappedKeyEvent::keyDown : TappedKeyEvent::keyUp;
        tapped.keyCode = X11KeyDecoder::ansiCode(keycode).value_or(0xFFFF);
        tapped.flags = X11KeyDecoder::flagsOfState(key.state);
        tapped.autorepeat = press && m_swallowed.test(keycode);
        tapped.userData = m_ledger.take(keycode, press) ? m_marker : 0;
        const Verdict verdict = m_handler ? m_handler(tapped) : Verdict::pass;
        if (!m_display)
            return;  // the handler stopped the tap
        if (press && verdict == Verdict::swallow) {
            XAllowEvents(m_display, AsyncKeyboard, key.time);
            // While the grab lasts, every key (ours posted meanwhile too) would come here.
            XUngrabKeyboard(m_display, CurrentTime);
            m_swallowed.set(keycode);
            m_ungrabbed[keycode] = tapped.flags;
            if (!m_releasePoll.isActive())
                m_releasePoll.startRepeating(kReleasePoll, [this] { pollReleases(); }, Scheduler::Precision::Precise);
            // The server has this before what the handler posted: posters send on
            // the next turn of the event loop.
            XSync(m_display, False);
            continue;
        }
        if (press) {
            // A replayed press ends the grab: its release goes to the window, not here.
            XAllowEvents(m_display, ReplayKeyboard, key.time);
            m_swallowed.reset(keycode);
        } else {
            m_swallowed.reset(keycode);
            m_ungrabbed.erase(keycode);
        }
        XFlush(m_display);
    }
}

void X11KeyEventTap::pollReleases()
{
    if (!m_display || m_ungrabbed.empty()) {
        m_releasePoll.cancel();
        return;
    }
    char down[32] = {};
    XQueryKeymap(m_display, down);
    // A release the grab still brought here is in the queue before the answer.
    readEvents();
    for (auto it = m_ungrabbed.begin(); m_display && it != m_ungrabbed.end();) {
        const quint8 keycode = it->first;
        if (down[keycode / 8] & (1 << (keycode % 8))) {
            ++it;
            continue;
        }
        TappedKeyEvent released;
        released.type = TappedKeyEvent::keyUp;
        released.keyCode = X11KeyDecoder::ansiCode(keycode).value_or(0xFFFF);
        released.flags = it->second;  // as at its press
        released.userData = m_ledger.take(keycode, false) ? m_marker : 0;
        it = m_ungrabbed.erase(it);
        m_swallowed.reset(keycode);
        // The release has reached the window already: the verdict changes nothing.
        if (m_handler)
            m_handler(released);
    }
    if (m_ungrabbed.empty())
        m_releasePoll.cancel();
}
