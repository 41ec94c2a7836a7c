#include "agentmanager/BluetoothHandOver.h"

#include "agentmanager/AgentDaemonService.h"
#include "agentmanager/AgentManagerLog.h"
#include "agentmanager/BluetoothHandOverTexts.h"
#include "agentmanager/BluetoothOwnerStore.h"
#include "agentmanager/LaunchAgentTexts.h"
#include "foundation/Scheduler.h"
#include "keyboard/QivletBLEManager.h"

BluetoothHandOver::BluetoothHandOver(Options options, QObject* parent)
    : QObject(parent),
      m_options(std::move(options)),
      m_service(m_options.service),
      m_scheduler(m_options.scheduler),
      m_lending(m_options.service, m_options.scheduler),
      m_owner(BluetoothOwnerStore(m_options.defaults).load())
{
    connect(&m_lending, &StudioKeyboardLending::lentSet, this, &BluetoothHandOver::holdingSet);
}

BluetoothHandOver::~BluetoothHandOver() = default;

void BluetoothHandOver::choose(BluetoothConnectionOwner owner, QivletBLEManager& bleManager)
{
    // The keyboard lent for an edit becomes the application's for good when the
    // user makes it the owner.
    if (owner == m_owner && holder() == owner && !m_lending.isLent())
        return;
    publish(owner);
    apply(owner, bleManager, false);
}

void BluetoothHandOver::apply(BluetoothConnectionOwner owner, QivletBLEManager& bleManager, bool isLaunch)
{
    using std::chrono::milliseconds;
    const quint64 generation = ++m_generation;
    const QPointer<QivletBLEManager> link(&bleManager);
    if (owner == BluetoothConnectionOwner::qivletStudio) {
        setFellBack(false);
        bleManager.setSuppressAutomaticConnection(false);
        // Answers in the background; the reconnect waits anyway. A daemon that still
        // answers once the unit has stopped is one the unit did not start: it is
        // asked to let the keyboard go, and keeps serving the hooks.
        // The lease, if any, ends once the daemon has let go for good.
        m_lending.setLent(false);
        m_service.stopRemovingSocket([this, isLaunch] {
            askRunningDaemon(BluetoothConnectionOwner::qivletStudio, isLaunch, [this](bool) {
                if (!m_lending.isLent())
                    m_lending.closeLease();
            });
        });
        reconnectLater(link, milliseconds(isLaunch ? 700 : 600), generation);
        refreshLater(milliseconds(isLaunch ? 1200 : 1100));
        return;
    }
    bleManager.setSuppressAutomaticConnection(true);
    if (bleManager.hasPeripheral()) {
        if (bleManager.hasCentral())
            bleManager.disconnect();  // logs the release itself
        else
            bleManager.appendLog(BluetoothHandOverTexts::released());
    }
    // The application has let go: a daemon that lent the keyboard takes it at once,
    // and the steps below find it holding.
    m_lending.end();
    m_lending.forgetDaemonToBringBack();
    if (!m_service.isInstalled() && !m_service.socketAlive()) {
        qCInfo(lcAgentManager).noquote() << BluetoothHandOverTexts::notInstalledLog();
        setFellBack(true);
        bleManager.setSuppressAutomaticConnection(false);
        if (!isLaunch)
            m_options.say(BluetoothHandOverTexts::notInstalledAlert(), {});
        reconnectLater(link, milliseconds(500), generation);
        return;
    }
    setFellBack(false);
    scheduleStep(milliseconds(isLaunch ? 500 : 550), generation, [this, link, isLaunch, generation] {
        const auto probe = [this, link, isLaunch, generation] {
            m_options.refresh();
            probeDaemon(link, 1, isLaunch, generation);
        };
        // A daemon already answers (one the unit did not start, or the unit's own):
        // it is asked to take the keyboard; the unit is left as it is.
        if (m_service.socketAlive()) {
            askRunningDaemon(BluetoothConnectionOwner::agentDaemon, isLaunch, [probe](bool) { probe(); });
            return;
        }
        if (!m_service.isInstalled()) {
            takeKeyboardBack(link, isLaunch);
            return;
        }
        // The unit as this application writes it (it may have moved, or the files'
        // places changed since the unit was written).
        if (!unitInPlace()) {
            takeKeyboardBack(link, isLaunch, std::nullopt, true);
            return;
        }
        using Verb = AgentDaemonService::Verb;
        m_service.runService(Verb::load, [this, link, isLaunch, generation, probe](const ServiceControl::Result& load) {
            if (m_generation != generation)
                return;
            // A service tool that cannot run the unit (no user instance of systemd)
            // says so at once; there is nothing to wait for.
            if (!load.ok && !AgentDaemonService::isBenignLoadMessage(load.mergedOutput)) {
                takeKeyboardBack(link, isLaunch, load.mergedOutput);
                return;
            }
            m_service.runService(Verb::start, [this, link, isLaunch, generation, probe](const ServiceControl::Result& started) {
                if (m_generation != generation)
                    return;
                if (!started.ok) {
                    takeKeyboardBack(link, isLaunch, started.mergedOutput);
                    return;
                }
                probe();
            });
        });
    });
    refreshLater(milliseconds(isLaunch ? 1200 : 1100));
}

void BluetoothHandOver::lend(QivletBLEManager& bleManager)
{
    if (m_owner == BluetoothConnectionOwner::qivletStudio)
        return;
    const quint64 generation = ++m_generation;
    m_lending.lendFor(bleManager);
    setFellBack(false);
    m_lending.setLent(true);
    publish(BluetoothConnectionOwner::qivletStudio, false);
    if (m_service.socketAlive()) {
        // The daemon holds the keyboard, or may: the link waits for its answer.
        bleManager.setSuppressAutomaticConnection(true);
        m_lending.take();
    } else {
        bleManager.setSuppressAutomaticConnection(false);
        reconnectLater(QPointer<QivletBLEManager>(&bleManager), std::chrono::milliseconds(600), generation);
    }
    refreshLater(std::chrono::milliseconds(1100));
}

void BluetoothHandOver::giveBackToStudio(QivletBLEManager* bleManager)
{
    // Let go for good first, so that the lease's end changes nothing.
    askRunningDaemon(BluetoothConnectionOwner::qivletStudio, true, [this](bool) { m_lending.end(); });
    m_lending.setLent(false);
    publish(BluetoothConnectionOwner::qivletStudio);
    setFellBack(false);
    if (bleManager)
        bleManager->setSuppressAutomaticConnection(false);
}

void BluetoothHandOver::publish(BluetoothConnectionOwner owner, bool store)
{
    if (store)
        BluetoothOwnerStore(m_options.defaults).store(owner);
    if (owner == m_owner)
        return;
    const BluetoothConnectionOwner before = holder();
    m_owner = owner;
    emit ownerChanged();
    if (holder() != before)
        emit holderChanged();
    emit holdingSet();
}

void BluetoothHandOver::setFellBack(bool fellBack)
{
    if (fellBack == m_fellBack)
        return;
    const BluetoothConnectionOwner before = holder();
    m_fellBack = fellBack;
    if (holder() != before)
        emit holderChanged();
}

bool BluetoothHandOver::unitInPlace()
{
    if (m_service.control().definitionMatches(m_service.job()))
        return true;
    const std::optional<AgentDaemonService::Alert> failure = m_service.writeDefinition();
    if (failure)
        m_options.say(failure->text, failure->details);
    return !failure;
}

void BluetoothHandOver::askRunningDaemon(BluetoothConnectionOwner owner, bool isLaunch, std::function<void(bool)> done)
{
    m_service.askOwner(owner, [this, owner, isLaunch, done = std::move(done)](std::optional<bool> answer) {
        const bool toStudio = owner == BluetoothConnectionOwner::qivletStudio;
        const QString path = m_service.socketPath();
        if (answer && *answer) {
            qCInfo(lcAgentManager).noquote() << (toStudio ? BluetoothHandOverTexts::otherDaemonReleasedLog(path)
                                                          : BluetoothHandOverTexts::otherDaemonHoldsLog(path));
        } else if (answer && toStudio) {
            // A daemon of an earlier build: it keeps the keyboard, and the user is told so.
            qCInfo(lcAgentManager).noquote() << BluetoothHandOverTexts::otherDaemonKeepsKeyboardLog(path);
            if (!isLaunch)
                m_options.say(BluetoothHandOverTexts::otherDaemonKeepsKeyboardAlert(path), {});
        }
        if (done)
            done(answer.has_value());
    });
}

void BluetoothHandOver::scheduleStep(std::chrono::milliseconds delay, quint64 generation, std::function<void()> step)
{
    QPointer<BluetoothHandOver> self(this);
    m_scheduler.singleShot(delay, [self, generation, step = std::move(step)] {
        if (self && self->m_generation == generation)
            step();
    });
}

void BluetoothHandOver::reconnectLater(QPointer<QivletBLEManager> link, std::chrono::milliseconds delay, quint64 generation)
{
    scheduleStep(delay, generation, [link] {
        if (link && !link->isConnected() && !link->isScanning())
            link->connectAutomatically();
    });
}

void BluetoothHandOver::probeDaemon(QPointer<QivletBLEManager> link, int attempt, bool isLaunch, quint64 generation)
{
    constexpr int kProbes = 10;
    scheduleStep(std::chrono::milliseconds(250), generation, [this, link, attempt, isLaunch, generation] {
        // The probe never waits (a connect without blocking).
        if (m_service.socketAlive())
            return;
        if (attempt < kProbes)
            probeDaemon(link, attempt + 1, isLaunch, generation);
        else
            takeKeyboardBack(link, isLaunch);
    });
}

void BluetoothHandOver::takeKeyboardBack(QivletBLEManager* link, bool isLaunch, const std::optional<QString>& failedOutput,
                                         bool said)
{
    // The daemon did not come up: the application holds the keyboard meanwhile, and
    // the owner stays the daemon.
    qCInfo(lcAgentManager).noquote() << BluetoothHandOverTexts::notStartedLog();
    setFellBack(true);
    if (link)
        link->setSuppressAutomaticConnection(false);
    if (!isLaunch && !said)
        m_options.say(failedOutput && !m_service.serviceManagerReachable().value_or(true)
                          ? m_service.serviceManagerProblem()
                          : m_service.handStartAdvice(BluetoothHandOverTexts::notStartedAlert()),
                      failedOutput ? LaunchAgentTexts::details({{m_service.control().toolName(), *failedOutput}}) : QString());
    if (link && !link->isConnected() && !link->isScanning())
        link->connectAutomatically();
    m_options.refresh();
}

void BluetoothHandOver::refreshLater(std::chrono::milliseconds delay)
{
    QPointer<BluetoothHandOver> self(this);
    m_scheduler.singleShot(delay, [self] {
        if (self)
            self->m_options.refresh();
    });
}
