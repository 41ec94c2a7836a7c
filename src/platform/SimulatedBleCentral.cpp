/*
 * Plays the Bluetooth central for in-process keyboards: it keeps one peripheral object per
 * keyboard, reports scan results and carries out connect and disconnect requests. Requests and
 * keyboard changes alter the internal state at once, while the signals that announce them go
 * through post() and arrive later in order. A keyboard's presenceChanged is the motor for both
 * waiting scans and waiting connects, so these are tried again whenever it fires. Because time
 * passes before delivery, queued events hold QPointers and check them when they run.
 */
#include "platform/SimulatedBleCentral.h"

#include "foundation/Scheduler.h"
#include "platform/KeyboardGatt.h"
#include "platform/SimulatedBlePeripheral.h"
#include "platform/SimulatedBleTransport.h"
#include "platform/SimulatedKeyboard.h"

#include <algorithm>

namespace {

bool offersAny(const SimulatedKeyboard& keyboard, const QList<QBluetoothUuid>& services, bool configVisible)
{
    // An empty filter matches every keyboard, even one whose configuration service is hidden.
    if (services.isEmpty())
        return true;
    for (const auto& service : keyboard.services()) {
        if (!configVisible && service.uuid == KeyboardGatt::uuid(KeyboardGatt::kConfigService))
            continue;
        if (services.contains(service.uuid))
            return true;
    }
    return false;
}

}  // namespace

SimulatedBleCentral::SimulatedBleCentral(SimulatedBleTransport& transport)
    : m_transport(transport), m_state(transport.centralState())
{
    connect(&transport, &SimulatedBleTransport::centralStateChanged, this, &SimulatedBleCentral::onStateChanged);
    connect(&transport, &SimulatedBleTransport::keyboardsChanged, this, [this] {
        for (auto* keyboard : m_transport.keyboards())
            watch(keyboard);
        reportScanResults();
    });
    for (auto* keyboard : transport.keyboards())
        watch(keyboard);
    // The state is captured here and announced through the queue, so a caller can connect to
    // stateChanged after construction and still hear it. A later change is queued behind it.
    const State first = m_state;
    post([this, first] { emit stateChanged(first); });
}

// Gives the clients back while the members still exist: detachClient() makes the keyboard emit
// presenceChanged, and the handler connected in watch() reads them.
SimulatedBleCentral::~SimulatedBleCentral()
{
    for (auto* peripheral : std::as_const(m_peripherals))
        peripheral->detach();
}

void SimulatedBleCentral::watch(SimulatedKeyboard* keyboard)
{
    // keyboardsChanged runs this for the whole list each time, so without the check the signals of
    // known keyboards would be connected again. Entries also outlast removeKeyboard(), which
    // covers a keyboard that is added back.
    if (m_peripherals.contains(keyboard))
        return;
    peripheralFor(keyboard);
    connect(keyboard, &SimulatedKeyboard::presenceChanged, this, [this] {
        reportScanResults();
        completePendingConnects();
    });
    // By now only the QObject part of the keyboard is left, so the pointer serves purely as a key.
    // The peripheral object lives on for holders of its pointer, but once its entry is gone own()
    // no longer finds it and connect requests for it are ignored.
    connect(keyboard, &SimulatedKeyboard::destroyed, this, [this, keyboard] {
        if (auto* p = m_peripherals.value(keyboard); p && p->detach())
            post([this, p = QPointer<SimulatedBlePeripheral>(p)] {
                if (p)
                    emit peripheralDisconnected(p, QStringLiteral("The device went away."));
            });
        m_reported.removeAll(keyboard);
        m_peripherals.remove(keyboard);
    });
}

SimulatedBlePeripheral* SimulatedBleCentral::peripheralFor(SimulatedKeyboard* keyboard)
{
    // The reference points into the hash, where operator[] has inserted a null for a new key, so
    // the assignment below fills the entry itself.
    auto*& peripheral = m_peripherals[keyboard];
    if (!peripheral)
        peripheral = new SimulatedBlePeripheral(*this, *keyboard);
    return peripheral;
}

// Compares addresses without dereferencing the argument, so null or another central's peripheral
// simply yields nullptr.
SimulatedBlePeripheral* SimulatedBleCentral::own(BlePeripheral* peripheral) const
{
    for (auto* p : m_peripherals) {
        if (p == peripheral)
            return p;
    }
    return nullptr;
}

void SimulatedBleCentral::post(std::function<void()> event)
{
    m_queue.push_back(std::move(event));
    // The timer does not carry its own event; it only lets the front of the queue run. If one
    // event is posted at 50 ms latency and the next at 10 ms, the 10 ms timer delivers the first
    // and the 50 ms timer the second, which keeps the order.
    m_transport.scheduler().singleShot(m_transport.latency(), [self = QPointer<SimulatedBleCentral>(this)] {
        if (self)
            self->runNext();
    });
}

void SimulatedBleCentral::runNext()
{
    if (m_queue.empty())
        return;
    // Taken off the queue before it runs; left at the front, it would run a second time if its
    // handler spun a nested event loop.
    auto event = std::move(m_queue.front());
    m_queue.pop_front();
    event();
}

void SimulatedBleCentral::onStateChanged(State state)
{
    m_state = state;
    if (state != State::PoweredOn) {
        m_scanning = false;
        m_pendingConnects.clear();
        for (auto* peripheral : std::as_const(m_peripherals)) {
            // Has to be read before detach(), which resets the state. It catches peripherals that
            // were still connecting: they have no client, so detach() returns false for them, yet
            // their request ends here too.
            const bool wasLinked = peripheral->state() != BlePeripheral::State::Disconnected;
            if (peripheral->detach() || wasLinked) {
                post([this, p = QPointer<SimulatedBlePeripheral>(peripheral)] {
                    if (p)
                        emit peripheralDisconnected(p, QStringLiteral("Bluetooth is not powered on."));
                });
            }
        }
    }
    // Queued after the loop, so listeners hear of the lost peripherals before the new state.
    post([this, state] { emit stateChanged(state); });
}

void SimulatedBleCentral::startScan(const QList<QBluetoothUuid>& services)
{
    if (m_state != State::PoweredOn)
        return;
    m_scanning = true;
    m_scanFilter = services;
    // A new scan forgets what the last one found, so the same keyboards are reported again.
    m_reported.clear();
    reportScanResults();
}

void SimulatedBleCentral::stopScan()
{
    m_scanning = false;
}

void SimulatedBleCentral::reportScanResults()
{
    if (!m_scanning)
        return;
    for (auto* keyboard : m_transport.keyboards()) {
        if (m_reported.contains(keyboard) || !keyboard->isAdvertising() || !keyboard->isReachable())
            continue;
        // A keyboard advertises its configuration service only.
        const QList<QBluetoothUuid> advertised{KeyboardGatt::uuid(KeyboardGatt::kConfigService)};
        // With a filter naming only the battery service nothing is found, although services()
        // lists that service.
        if (!m_scanFilter.isEmpty()
            && std::none_of(advertised.begin(), advertised.end(), [this](const auto& u) { return m_scanFilter.contains(u); }))
            continue;
        // Marked when the event is queued, not when it is delivered; otherwise a presenceChanged
        // in between would queue the same keyboard twice.
        m_reported.append(keyboard);
        BleAdvertisement advertisement{keyboard->advertisedName(), advertised, keyboard->rssi()};
        post([this, p = QPointer<SimulatedBlePeripheral>(peripheralFor(keyboard)), advertisement] {
            // A scan stopped meanwhile reports nothing more.
            if (p && m_scanning)
                emit peripheralDiscovered(p, advertisement);
        });
    }
}

QList<BlePeripheral*> SimulatedBleCentral::retrievePeripherals(const QStringList& identifiers)
{
    QList<BlePeripheral*> found;
    for (auto* keyboard : m_transport.keyboards()) {
        if (identifiers.contains(keyboard->address(), Qt::CaseInsensitive))
            found.append(peripheralFor(keyboard));
    }
    return found;
}

QList<BlePeripheral*> SimulatedBleCentral::retrieveConnectedPeripherals(const QList<QBluetoothUuid>& services)
{
    QList<BlePeripheral*> found;
    for (auto* keyboard : m_transport.keyboards()) {
        // The count includes clients of other centrals, so a returned peripheral may itself still
        // be Disconnected and need connectPeripheral().
        const bool linked = keyboard->connectedClients() > 0;
        if (!linked && !keyboard->isSystemConnected())
            continue;
        // A client's link makes every service visible; the system's own link may hide 7340.
        if (offersAny(*keyboard, services, linked || keyboard->isConfigServiceVisibleToSystem()))
            found.append(peripheralFor(keyboard));
    }
    return found;
}

void SimulatedBleCentral::connectPeripheral(BlePeripheral* peripheral)
{
    auto* p = own(peripheral);
    if (!p || p->state() == BlePeripheral::State::Connected || p->state() == BlePeripheral::State::Connecting)
        return;
    if (m_state != State::PoweredOn) {
        post([this, guard = QPointer<SimulatedBlePeripheral>(p)] {
            if (guard)
                emit peripheralConnectFailed(guard, QStringLiteral("Bluetooth is not powered on."));
        });
        return;
    }
    // Must come first, as completePendingConnects() discards entries that are not Connecting.
    p->setConnecting();
    m_pendingConnects.append(p);
    completePendingConnects();
}

void SimulatedBleCentral::completePendingConnects()
{
    // Works on a copy, since the loop removes entries and attach() can re-enter this method
    // through presenceChanged.
    const auto pending = m_pendingConnects;
    for (const auto& p : pending) {
        if (!p || p->state() != BlePeripheral::State::Connecting) {
            m_pendingConnects.removeAll(p);
            continue;
        }
        if (!m_transport.connectFailure().isEmpty()) {
            m_pendingConnects.removeAll(p);
            p->detach();
            post([this, p, error = m_transport.connectFailure()] {
                if (p)
                    emit peripheralConnectFailed(p, error);
            });
            continue;
        }
        // An unreachable keyboard keeps the request pending until it comes back.
        if (!p->keyboard() || !p->keyboard()->isReachable())
            continue;
        // Removed before attach(): attachClient() emits presenceChanged while the state is still
        // Connecting, and the re-entered call would attach the same peripheral again.
        m_pendingConnects.removeAll(p);
        p->attach();
        // The link may have dropped during the latency, so the state is checked once more on
        // delivery.
        post([this, p] {
            if (p && p->state() == BlePeripheral::State::Connected)
                emit peripheralConnected(p);
        });
    }
}

void SimulatedBleCentral::cancelPeripheralConnection(BlePeripheral* peripheral)
{
    auto* p = own(peripheral);
    if (!p || p->state() == BlePeripheral::State::Disconnected)
        return;
    m_pendingConnects.removeAll(p);
    // Takes effect at once and so silences events already queued by postConnected(), although the
    // keyboard keeps the client until the posted detach().
    p->setDisconnecting();
    post([this, guard = QPointer<SimulatedBlePeripheral>(p)] {
        if (!guard)
            return;
        guard->detach();
        // The empty text marks a disconnect that was asked for; the other paths pass a reason.
        emit peripheralDisconnected(guard, QString());
    });
}
