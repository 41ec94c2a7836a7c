/*
 * Types keysyms by giving each one an unused keycode and sending fake key events for that code.
 * post() maps what is not mapped yet, queues the events and schedules send() to push them out.
 * Codes that are up get a timer, after which mapBack() empties them again. m_mapped records the
 * codes in use for all these steps, and releaseAll() undoes them at quit and on destruction.
 */
#include "platform/XTestKeyPoster.h"

#include "platform/SyntheticKeyLedger.h"
#include "platform/XTestDisplay.h"

#include <QCoreApplication>
#include <QSet>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

int mappingErrors = 0;

int countError(Display*, XErrorEvent*)
{
    ++mappingErrors;
    return 0;
}

}  // namespace

XTestKeyPoster::XTestKeyPoster(Scheduler& scheduler, SyntheticKeyLedger& ledger)
    : m_scheduler(scheduler), m_ledger(ledger)
{
    if (QCoreApplication* application = QCoreApplication::instance())
        m_quit = QObject::connect(application, &QCoreApplication::aboutToQuit, [this] { releaseAll(); });
}

XTestKeyPoster::~XTestKeyPoster()
{
    QObject::disconnect(m_quit);
    releaseAll();
    if (m_display)
        XCloseDisplay(m_display);
}

// Held keys are released before their symbols go, so no key stays down and no code keeps a
// borrowed symbol.
void XTestKeyPoster::releaseAll()
{
    if (!m_display)
        return;
    m_scheduler.cancel(m_send);
    m_send = 0;
    for (auto& [code, mapping] : m_mapped) {
        m_scheduler.cancel(mapping.mapBack);
        if (mapping.held) {
            m_ledger.note(code, false);
            XTestFakeKeyEvent(m_display, code, False, CurrentTime);
        }
        setKeysym(code, NoSymbol);
    }
    m_mapped.clear();
    XSync(m_display, False);
}

bool XTestKeyPoster::open()
{
    if (!m_display)
        m_display = openXTestDisplay();
    return m_display != nullptr;
}

QList<quint8> XTestKeyPoster::freeSpareCodes()
{
    int min = 0;
    int max = 0;
    XDisplayKeycodes(m_display, &min, &max);
    int perCode = 0;
    KeySym* keysyms = XGetKeyboardMapping(m_display, KeyCode(min), max - min + 1, &perCode);
    if (!keysyms)
        return {};
    QSet<int> modifiers;
    if (XModifierKeymap* map = XGetModifierMapping(m_display)) {
        for (int index = 0; index < 8 * map->max_keypermod; ++index)
            modifiers.insert(map->modifiermap[index]);
        XFreeModifiermap(map);
    }
    QList<quint8> spare;
    for (int code = min; code <= max; ++code) {
        bool empty = true;
        // With min 8 and perCode 7, the symbols of code 10 start at index 14.
        for (int level = 0; level < perCode && empty; ++level)
            empty = keysyms[(code - min) * perCode + level] == NoSymbol;
        if (empty && !modifiers.contains(code) && !m_mapped.contains(quint8(code)))
            spare.append(quint8(code));
    }
    XFree(keysyms);
    return spare;
}

int XTestKeyPoster::spareCodeCount()
{
    return open() ? int(freeSpareCodes().size()) : 0;
}

bool XTestKeyPoster::setKeysym(quint8 code, quint32 keysym)
{
    KeySym symbol = keysym;
    const auto previous = XSetErrorHandler(countError);
    mappingErrors = 0;
    XChangeKeyboardMapping(m_display, code, 1, &symbol, 1);
    // X errors arrive later than the request. The sync brings them in while countError is
    // installed; Xlib's default handler would end the process.
    XSync(m_display, False);
    XSetErrorHandler(previous);
    return mappingErrors == 0;
}

bool XTestKeyPoster::post(const QList<KeyStroke>& burst)
{
    if (burst.isEmpty())
        return true;
    if (!open())
        return false;
    // A symbol from an earlier burst that is not mapped back yet keeps its code.
    std::map<quint32, quint8> codeOf;
    for (const auto& [code, mapping] : m_mapped)
        codeOf[mapping.keysym] = code;
    QList<quint32> unmapped;
    for (const KeyStroke& stroke : burst)
        if (!codeOf.contains(stroke.keysym) && !unmapped.contains(stroke.keysym))
            unmapped.append(stroke.keysym);
    if (!unmapped.isEmpty()) {
        // Three new symbols with two spare codes fail here, before a mapping is changed or a key
        // is sent.
        const QList<quint8> spare = freeSpareCodes();
        if (spare.size() < unmapped.size())
            return false;
        for (qsizetype index = 0; index < unmapped.size(); ++index) {
            if (!setKeysym(spare[index], unmapped[index]))
                return false;
            m_mapped[spare[index]] = Mapping{unmapped[index]};
            codeOf[unmapped[index]] = spare[index];
        }
    }
    for (const KeyStroke& stroke : burst) {
        const quint8 code = codeOf[stroke.keysym];
        // Noted before the event goes out, so the ledger has the entry before the key can arrive
        // anywhere.
        m_ledger.note(code, stroke.down);
        XTestFakeKeyEvent(m_display, code, stroke.down ? True : False, CurrentTime);
        Mapping& mapping = m_mapped[code];
        mapping.held = stroke.down;
        // The code is in use again, and a pending timer would take its symbol away.
        m_scheduler.cancel(mapping.mapBack);
        mapping.mapBack = 0;
    }
    if (!m_send)
        m_send = m_scheduler.singleShot(std::chrono::milliseconds(0), [this] { send(); });
    // A receiver looks the symbol up after the event, so the mapping has to outlast the release. A
    // key still held gets no timer.
    for (auto& [code, mapping] : m_mapped) {
        if (!mapping.held && !mapping.mapBack)
            mapping.mapBack = m_scheduler.singleShot(kMapBackDelay, [this, code = code] { mapBack(code); });
    }
    return true;
}

void XTestKeyPoster::send()
{
    m_send = 0;
    XSync(m_display, False);
}

void XTestKeyPoster::mapBack(quint8 code)
{
    const auto it = m_mapped.find(code);
    if (it == m_mapped.end() || it->second.held)
        return;
    m_mapped.erase(it);
    setKeysym(code, NoSymbol);
}
