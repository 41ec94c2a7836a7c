#include "agentmanager/StudioKeyboardLending.h"

#include "agentmanager/AgentDaemonService.h"
#include "agentmanager/AgentManagerLog.h"
#include "agentmanager/BluetoothHandOverTexts.h"
#include "agentmanager/StudioKeyboardLease.h"
#include "foundation/Scheduler.h"
#include "keyboard/QivletBLEManager.h"

#include <QCoreApplication>

#include <chrono>

StudioKeyboardLending::StudioKeyboardLending(AgentDaemonService& service, Scheduler& scheduler, QObject* parent)
    : QObject(parent),
      m_service(service),
      m_scheduler(scheduler),
      m_lease(std::make_unique<StudioKeyboardLease>(service.socketPath(), scheduler))
{
    connect(m_lease.get(), &StudioKeyboardLease::lost, this, [this] { retake(0); });
    // A daemon that comes up while the keyboard is lent lends it too.
    connect(&m_service, &AgentDaemonService::isRunningChanged, this, [this] {
        if (m_lent && m_service.isRunning() && !m_lease->isHeld() && !m_lease->isPending())
            take();
    });
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &StudioKeyboardLending::bringBackAtQuit);
}

StudioKeyboardLending::~StudioKeyboardLending() = default;

QivletBLEManager* StudioKeyboardLending::link() const { return m_lendLink ? m_lendLink.data() : m_keyboardLink.data(); }

void StudioKeyboardLending::setKeyboardLink(QivletBLEManager* link) { m_keyboardLink = link; }

void StudioKeyboardLending::lendFor(QivletBLEManager& link) { m_lendLink = &link; }

void StudioKeyboardLending::setLent(bool lent)
{
    if (lent != m_lent) {
        m_lent = lent;
        emit lentChanged();
    }
    emit lentSet();
}

void StudioKeyboardLending::setTimedOut(bool timedOut)
{
    if (timedOut == m_timedOut)
        return;
    m_timedOut = timedOut;
    emit timedOutChanged();
}

void StudioKeyboardLending::take()
{
    if (!m_service.socketAlive()) {
        connectLinkNow();  // nobody to ask; one that comes up is asked then
        return;
    }
    if (QivletBLEManager* const link = this->link(); link && m_lent && !link->isConnected())
        link->setSuppressAutomaticConnection(true);
    m_lease->take([this](StudioKeyboardLease::Outcome outcome) {
        if (outcome != StudioKeyboardLease::Outcome::timedOut && m_timedOut)
            qCInfo(lcAgentManager).noquote() << BluetoothHandOverTexts::lateAnswerLog();
        switch (outcome) {
        case StudioKeyboardLease::Outcome::granted:
            qCInfo(lcAgentManager).noquote() << BluetoothHandOverTexts::otherDaemonReleasedLog(m_service.socketPath());
            setTimedOut(false);
            connectLinkNow();
            return;
        case StudioKeyboardLease::Outcome::releasedForGood:
            // As before: its unit is stopped (one run by hand stays, without the
            // keyboard), and all is brought back on quit.
            m_bringBackAtQuit = true;
            m_service.stopRemovingSocket();
            setTimedOut(false);
            connectLinkNow();
            return;
        case StudioKeyboardLease::Outcome::noDaemon:
            // Nobody of ours answered: nobody else holds the keyboard.
            setTimedOut(false);
            connectLinkNow();
            return;
        case StudioKeyboardLease::Outcome::timedOut:
            // The daemon may still hold the keyboard: the link waits, and the user is told.
            qCInfo(lcAgentManager).noquote() << BluetoothHandOverTexts::requestTimedOutLog(m_service.socketPath());
            setTimedOut(true);
            return;
        }
    });
}

void StudioKeyboardLending::retry()
{
    if (!m_lent)
        return;
    setTimedOut(false);
    if (m_service.socketAlive())
        take();
    else
        connectLinkNow();  // the daemon has gone meanwhile: nobody holds the keyboard
}

void StudioKeyboardLending::retake(int attempt)
{
    constexpr int kAttempts = 10;
    if (!m_lent || m_lease->isHeld() || m_lease->isPending())
        return;
    // A daemon that quit may be started again by its unit within a second or two.
    if (m_service.socketAlive()) {
        take();
        return;
    }
    if (attempt + 1 >= kAttempts)
        return;
    QPointer<StudioKeyboardLending> self(this);
    m_scheduler.singleShot(std::chrono::milliseconds(500), [self, attempt] {
        if (self)
            self->retake(attempt + 1);
    });
}

void StudioKeyboardLending::end()
{
    setLent(false);
    setTimedOut(false);
    m_lease->end();
}

void StudioKeyboardLending::closeLease() { m_lease->end(); }

void StudioKeyboardLending::connectLinkNow()
{
    QivletBLEManager* const link = this->link();
    if (!link || !m_lent)
        return;
    link->setSuppressAutomaticConnection(false);
    if (!link->isConnected() && !link->isScanning())
        link->connectAutomatically();
}

void StudioKeyboardLending::bringBackAtQuit()
{
    end();
    if (std::exchange(m_bringBackAtQuit, false))
        m_service.bringBackAtQuit();
}
