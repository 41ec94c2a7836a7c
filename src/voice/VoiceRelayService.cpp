#include "voice/VoiceRelayService.h"

#include "foundation/Clock.h"
#include "foundation/LinuxWording.h"
#include "foundation/NotificationCenter.h"
#include "foundation/Paths.h"
#include "foundation/QivletLocaleResolver.h"
#include "foundation/Scheduler.h"
#include "foundation/TextLog.h"
#include "foundation/UserDefaults.h"
#include "platform/DBusDistributedNotificationCenter.h"
#include "platform/Fcitx5InputSources.h"
#include "platform/InputAccess.h"
#include "platform/KeyPoster.h"
#include "platform/SyntheticKeyLedger.h"
#include "platform/X11InputAccess.h"
#include "platform/X11KeyEventTap.h"
#include "studio/QivletModeNameStore.h"
#include "voice/DoubaoInputMethodSetup.h"
#include "voice/MediumTimeText.h"
#include "voice/VoiceKeyCodes.h"
#include "voice/VoiceLogBounds.h"
#include "voice/VoiceKeyHandler.h"
#include "voice/VoiceRoutes.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJSEngine>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QPointer>
#include <QThread>

using namespace std::chrono_literals;

// The relay's channel of the system log.
Q_LOGGING_CATEGORY(lcVoiceRelay, "lab.morvu.qivletconfig.VoiceRelay", QtWarningMsg)

namespace {

const QString kWorkModeChanged = QStringLiteral("lab.morvu.qivletconfig.keyboardWorkModeChanged");

QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
QString grantedText(bool value) { return value ? QStringLiteral("已开启") : QStringLiteral("未开启"); }

bool onGuiThread() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }

// Seconds since 2001-01-01 00:00:00 UTC.
double referenceSeconds(const QDateTime& time) { return double(time.toMSecsSinceEpoch()) / 1000.0 - 978307200.0; }

double seconds(std::chrono::milliseconds duration) { return double(duration.count()) / 1000.0; }

// Every key of the table, once, with its exact modifiers.
QList<TapKey> tapKeys(const QList<VoiceRoute>& routes)
{
    QList<TapKey> keys;
    for (const VoiceRoute& route : routes) {
        // Starts at no modifiers and gathers one flag for each modifier of the binding, so control
        // with option becomes kControlFlag | kOptionFlag.
        quint32 flags = 0;
        const std::pair<ShortcutModifier, quint64> bits[] = {{ShortcutModifier::control, VoiceRoutes::kControlFlag},
                                                             {ShortcutModifier::option, VoiceRoutes::kOptionFlag},
                                                             {ShortcutModifier::shift, VoiceRoutes::kShiftFlag},
                                                             {ShortcutModifier::command, VoiceRoutes::kCommandFlag}};
        for (const auto& [modifier, bit] : bits)
            if (route.binding.modifiers.contains(modifier))
                flags |= quint32(bit);
        const TapKey key{route.binding.keyCode, flags};
        // Routes of different work modes may share a key. The mode is left out of the tap's keys
        // and is looked at only when handleTappedEvent matches an event.
        if (!keys.contains(key))
            keys.append(key);
    }
    return keys;
}

}  // namespace

// Members are initialized in the order the class declares them, so m_scheduler has to be declared
// before m_clock and the two timers, and m_logPath before m_log. The tap, the input access and the
// key poster have no fallback: they may be null and are tested before use.
VoiceRelayService::VoiceRelayService(Options options, QObject* parent)
    : StudioVoiceRelay(parent),
      m_tap(options.tap),
      m_inputAccess(options.inputAccess),
      m_notifications(options.notifications ? options.notifications : &NotificationCenter::defaultCenter()),
      m_scheduler(options.scheduler ? options.scheduler : &Scheduler::standard()),
      m_clock(&m_scheduler->clock()),
      m_defaults(options.defaults ? options.defaults : &UserDefaults::standard()),
      m_logPath(options.logPath.isEmpty() ? Paths::voiceRelayLog() : options.logPath),
      m_log(TextLog::open(m_logPath, TextLog::Options{.maxBytes = VoiceLogBounds::kFileBytes})),
      m_keyPoster(options.keyPoster),
      m_doubao(std::make_unique<DoubaoInputMethodSetup>(DoubaoInputMethodSetup::Services{
          options.globalDefaults ? *options.globalDefaults : UserDefaults::forDomain(QStringLiteral("global")),
          options.distributedNotifications, options.inputSources,
          [this](const QString& line) { appendDiagnostic(line); }})),
      m_statusMessage(QStringLiteral("等待语音路由初始化。")),
      m_activeRouteSummary(QString::fromUtf16(VoiceRoutes::kNoRoutesSummary)),
      m_lastPermissionCheckSummary(QStringLiteral("尚未检查权限。")),
      m_pendingFnRelease(*m_scheduler),
      m_heldKeyRetry(*m_scheduler)
{
    m_notifications->observe(kWorkModeChanged, this, [this](const QVariantMap& info) { applyWorkMode(info); });
    // The tap's state is published with the status line.
    connect(this, &VoiceRelayService::stateChanged, this, &StudioVoiceRelay::isListeningChanged);
}

VoiceRelayService::~VoiceRelayService()
{
    // The tap's handler captures this, so a running tap has to stop before the service goes.
    if (m_tap && m_isListening)
        m_tap->stop();
}

VoiceRelayService& VoiceRelayService::shared()
{
    // Lives as long as the process, with the X display's key tap and permissions.
    static VoiceRelayService* const instance = [] {
        Options options;
        // The tap gets the same mark that handleTappedEvent compares with userData to let
        // synthetic events through.
        options.tap = new X11KeyEventTap(SyntheticKeyLedger::shared(), syntheticEventUserData);
        options.inputAccess = new X11InputAccess;
        options.keyPoster = &KeyPoster::system();
        options.distributedNotifications = new DBusDistributedNotificationCenter;
        options.inputSources = new Fcitx5InputSources;
        return new VoiceRelayService(options);
    }();
    return *instance;
}

VoiceRelayService* VoiceRelayService::create(QQmlEngine*, QJSEngine*)
{
    VoiceRelayService* service = &shared();
    // The QML engine takes ownership of a singleton its factory returns unless told otherwise, and
    // would delete the instance that C++ code still reaches through shared().
    QJSEngine::setObjectOwnership(service, QJSEngine::CppOwnership);
    return service;
}

void VoiceRelayService::appendDiagnostic(const QString& message)
{
    // The line is built before the lock is taken, so the mutex covers only the use of m_log.
    const QString line = TextLog::isoLine(m_clock->now(), VoiceLogBounds::message(message));
    // Lines can come from other threads, since a plain refreshPermissions reads on its caller's
    // thread. Without the lock one thread could replace m_log while another posts to it.
    const std::lock_guard lock(m_logMutex);
    if (!m_log->isOpen()) {
        // Each line tries the folder and the file again.
        m_log.reset();
        m_log = TextLog::open(m_logPath, TextLog::Options{.maxBytes = VoiceLogBounds::kFileBytes});
    }
    if (m_log->isOpen()) {
        m_log->post(line);
    } else if (!QFileInfo::exists(m_logPath)) {
        // A log that exists but cannot be written drops its lines silently.
        qCCritical(lcVoiceRelay, "voice relay diagnostic write failed: %s",
                   qPrintable(QStringLiteral("cannot create %1").arg(m_logPath)));
    }
}

void VoiceRelayService::publishPermissions(bool inputMonitoring, bool accessibility)
{
    // The changes are worked out first and both flags stored before either signal goes out, so a
    // slot on the first signal already sees the new value of the second flag.
    const bool monitoringChanged = m_inputMonitoringGranted != inputMonitoring;
    const bool accessibilityChanged = m_accessibilityGranted != accessibility;
    m_inputMonitoringGranted = inputMonitoring;
    m_accessibilityGranted = accessibility;
    if (monitoringChanged)
        emit inputMonitoringGrantedChanged();
    if (accessibilityChanged)
        emit accessibilityGrantedChanged();
}

void VoiceRelayService::setPermissions(bool inputMonitoring, bool accessibility)
{
    // Changes the flags and the status line only. The tap is neither started nor stopped here;
    // performPermissionRead does that after a read.
    publishPermissions(inputMonitoring, accessibility);
    refreshStatusMessage();
}

// Reads the permissions on the calling thread and hands the outcome to the service's thread in two
// queued calls: first the flags and the summary, then the start or stop of the tap. Without an
// input access object all three answers stay false, which stops the tap.
void VoiceRelayService::performPermissionRead(bool requestIfNeeded, bool preferRequestAPI)
{
    bool listen = false;
    bool post = false;
    bool trusted = false;
    if (m_inputAccess) {
        if (!requestIfNeeded && !preferRequestAPI) {
            listen = m_inputAccess->preflightListenEventAccess();
            post = m_inputAccess->preflightPostEventAccess();
            trusted = m_inputAccess->isProcessTrusted(false);
        } else {
            // The request calls are also used for a recheck that must not prompt for trust:
            // (false, true) comes here too, but passes false to isProcessTrusted.
            listen = m_inputAccess->requestListenEventAccess();
            post = m_inputAccess->requestPostEventAccess();
            trusted = m_inputAccess->isProcessTrusted(requestIfNeeded);
        }
    }
    // The published accessibility flag joins two answers, so all is true exactly when both
    // published flags are. With trusted true and post false the flag is false, while the log line
    // below still reads accessibility=true postEvent=false.
    const bool accessibility = trusted && post;
    const bool all = listen && post && trusted;
    const QString summary = LinuxWording::text(LinuxWording::Text::relayPermissionSummary)
                                .arg(grantedText(listen), grantedText(accessibility),
                                     mediumTimeText(m_clock->now().toLocalTime().time(),
                                                    QivletLocaleResolver::stored(*m_defaults)));
    QMetaObject::invokeMethod(
        this,
        [this, listen, accessibility, all, summary] {
            publishPermissions(listen, accessibility);
            m_lastPermissionCheckSummary = summary;
            // A complete grant hides the onboarding at once. Otherwise it shows unless a pause is
            // running, and the question also clears a pause that has run out, which is why it is
            // asked here on the service's thread.
            m_showsPermissionOnboarding = all ? false : !isPermissionOnboardingSuppressed();
            refreshStatusMessage();
        },
        Qt::QueuedConnection);

    const QString executable = QCoreApplication::applicationFilePath();
    const QString bundle = QGuiApplication::desktopFileName();
    appendDiagnostic(QStringLiteral("permissions inputMonitoring=%1 accessibility=%2 postEvent=%3 exe=%4 bundle=%5")
                         .arg(boolText(listen), boolText(trusted), boolText(post),
                              executable.isEmpty() ? QStringLiteral("unknown") : executable,
                              bundle.isEmpty() ? QStringLiteral("none") : bundle));
    // Has to be queued after the call above: ensureMonitorsIfPossible decides by the two flags
    // which that call stores, and queued calls to one object run in the order they were posted.
    QMetaObject::invokeMethod(
        this,
        [this, all] {
            if (all)
                ensureMonitorsIfPossible();
            else
                stopMonitors();
        },
        Qt::QueuedConnection);
}

// Asking for access runs on the GUI thread, queued when called from elsewhere, and wins over the
// deferred way when both are wanted. A plain read runs at once on the calling thread. The deferred
// way reads after 450 ms and, if a permission is still lacking by then, once more at 1300 ms.
void VoiceRelayService::refreshPermissions(bool requestIfNeeded, bool deferredTCCRequery)
{
    if (requestIfNeeded) {
        if (onGuiThread())
            performPermissionRead(true, false);
        else
            QMetaObject::invokeMethod(this, [this] { performPermissionRead(true, false); }, Qt::QueuedConnection);
        return;
    }
    if (!deferredTCCRequery) {
        performPermissionRead(false, false);
        return;
    }
    // Back from the system settings: the system may take a moment to report a change.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_lastPermissionCheckSummary = QStringLiteral("正在检查系统权限…");
            emit stateChanged();
            // The one-shots below are given no owner, so the guarded pointer tells them whether
            // the service still exists when they fire.
            const QPointer<VoiceRelayService> self(this);
            m_scheduler->singleShot(450ms, [self] {
                if (self)
                    self->performPermissionRead(false, true);
            });
            // Counted from the same moment as the first timer, so it fires 850 ms after that one.
            // It looks at the published flags and drops the second read when the first found
            // everything granted.
            m_scheduler->singleShot(1300ms, [self] {
                if (!self || (self->m_inputMonitoringGranted && self->m_accessibilityGranted))
                    return;
                self->performPermissionRead(false, true);
                self->appendDiagnostic(QStringLiteral("permissions follow-up recheck (after system settings)"));
            });
        },
        Qt::QueuedConnection);
}

void VoiceRelayService::setShowsPermissionOnboarding(bool shows)
{
    if (m_showsPermissionOnboarding == shows)
        return;
    m_showsPermissionOnboarding = shows;
    emit stateChanged();
}

void VoiceRelayService::setSuppressPermissionOnboardingUntil(std::optional<QDateTime> until)
{
    // Hides the onboarding even when until is empty: that only ends the pause, and the next
    // permission read decides whether the onboarding shows again.
    m_suppressPermissionOnboardingUntil = std::move(until);
    setShowsPermissionOnboarding(false);
}

void VoiceRelayService::suppressPermissionOnboarding(int seconds)
{
    setSuppressPermissionOnboardingUntil(m_clock->now().addSecs(seconds));
}

bool VoiceRelayService::isPermissionOnboardingSuppressed()
{
    // The end itself no longer counts: a pause of 60 seconds set at 10:00:00 is over at 10:01:00
    // sharp.
    if (m_suppressPermissionOnboardingUntil && *m_suppressPermissionOnboardingUntil > m_clock->now())
        return true;
    m_suppressPermissionOnboardingUntil.reset();
    return false;
}

QString VoiceRelayService::modeName(QivletModeSlot slot) const
{
    const int number = QivletModeSlots::rawValue(slot);
    const QMap<int, QString> custom = QivletModeNameStore(*m_defaults).load();
    // A stored custom name wins over the built-in one, and the store is read again at each call,
    // so a renamed mode needs no notice here.
    if (const auto it = custom.find(number); it != custom.end())
        return *it;
    // Indexed by the raw value of the slot, so slot values have to stay within 0 to 3; a new slot
    // needs an entry here.
    static const char* const builtIn[] = {"Claude", "Cursor", "Codex", "custom"};
    return QString::fromLatin1(builtIn[number]);
}

void VoiceRelayService::applyWorkMode(const QVariantMap& userInfo)
{
    const QVariant value = userInfo.value(QStringLiteral("workMode"));
    const int typeId = value.metaType().id();
    const bool isInteger = typeId == QMetaType::Int || typeId == QMetaType::LongLong || typeId == QMetaType::UInt
                           || typeId == QMetaType::ULongLong || typeId == QMetaType::Short
                           || typeId == QMetaType::UShort || typeId == QMetaType::UChar || typeId == QMetaType::SChar;
    // A missing or non-integer value leaves the mode as it is. Without this test toLongLong would
    // turn a missing value into 0 and the text "2" into 2, and the mode would change.
    if (!isInteger)
        return;
    // An integer that names no slot selects mode0 instead of being ignored. From here on
    // handleTappedEvent matches routes against the new mode, while a running Fn hold goes on until
    // its own key is released.
    m_workMode = QivletModeSlots::fromRaw(value.toLongLong()).value_or(QivletModeSlot::mode0);
    appendDiagnostic(QStringLiteral("keyboard work mode (hardware) → %1 (%2)")
                         .arg(QivletModeSlots::rawValue(m_workMode))
                         .arg(modeName(m_workMode)));
}

void VoiceRelayService::updateRoutes(const QivletStudioDraft& draft) { updateRoutes(VoiceRoutes::buildRoutes(draft)); }

void VoiceRelayService::updateRoutes(QList<VoiceRoute> routes)
{
    // A changed table ends a running Fn hold: the route that began it may be gone, its key-up
    // would then match nothing, and Fn would stay down. An equal table leaves the hold alone.
    if (routes != m_routes)
        releaseFunctionRelayHoldIfNeeded();
    m_routes = std::move(routes);
    // Has to follow the assignment, as watchRouteKeys reads m_routes. When the tap refuses the new
    // keys it is stopped altogether, and tapRefused decides whether to try again. A tap that is
    // not installed gets its keys later, in ensureMonitorsIfPossible.
    if (m_tap && m_tap->isInstalled() && !watchRouteKeys()) {
        m_tap->stop();
        tapRefused();
    }
    const QString summary = VoiceRoutes::summary(m_routes);
    QMetaObject::invokeMethod(
        this,
        [this, summary] {
            m_activeRouteSummary = summary;
            refreshStatusMessage();
        },
        Qt::QueuedConnection);
    // The input method is prepared as soon as one route needs it, so the first press does not have
    // to wait for that. It runs again on each first key-down of such a route.
    const bool passesToDoubao = std::any_of(m_routes.cbegin(), m_routes.cend(), [](const VoiceRoute& route) {
        return route.action.kind == VoiceRouteAction::Kind::doubaoPassThrough;
    });
    if (passesToDoubao)
        QMetaObject::invokeMethod(this, [this] { m_doubao->run(); }, Qt::QueuedConnection);
}

void VoiceRelayService::ensureMonitorsIfPossible()
{
    // An installed tap is only reported again, never started twice. This comes before the
    // permission test, so lost permissions alone do not end it here; stopMonitors does that.
    if (m_tap && m_tap->isInstalled()) {
        m_isListening = true;
        refreshStatusMessage();
        return;
    }
    if (!m_inputMonitoringGranted || !m_accessibilityGranted) {
        m_isListening = false;
        refreshStatusMessage();
        return;
    }
    // The order matters: the null test guards both calls, and the keys are set before the tap
    // starts. If either step fails the handler is not in use and tapRefused takes over.
    if (!m_tap || !watchRouteKeys()
        || !m_tap->start([this](const TappedKeyEvent& event) { return handleTappedEvent(event); })) {
        tapRefused();
        return;
    }
    m_isListening = true;
    // The tap has its keys now, so the names shown as taken by another program and the repeated
    // attempts both end.
    m_keysHeldElsewhere.clear();
    m_heldKeyRetry.cancel();
    appendDiagnostic(QStringLiteral("cg event tap started"));
    qCInfo(lcVoiceRelay, "Voice relay CG event tap started");
    refreshStatusMessage();
}

bool VoiceRelayService::watchRouteKeys()
{
    // Uses m_tap without a test, so callers check it first. False means the tap did not take the
    // keys, and both callers then go to tapRefused.
    return m_tap->setKeys(tapKeys(m_routes));
}

void VoiceRelayService::tapRefused()
{
    m_isListening = false;
    // Separates a refusal that may pass from one that will not: keys held by another program can
    // become free, whereas an empty list, also used when there is no tap, makes repeating
    // pointless.
    m_keysHeldElsewhere = m_tap ? m_tap->heldElsewhere() : QList<TapKey>{};
    if (m_keysHeldElsewhere.isEmpty()) {
        m_heldKeyRetry.cancel();
        appendDiagnostic(QStringLiteral("event tap create failed: no X display, or a route key X has no key code for"));
    } else {
        // X tells no one when a grab ends: the tap asks again until it has the keys.
        appendDiagnostic(QStringLiteral("event tap create failed: %1 held by another program; trying again every %2 s")
                             .arg(keyNames(m_keysHeldElsewhere))
                             .arg(kHeldKeyRetry.count()));
        // A failed attempt comes back here through ensureMonitorsIfPossible, so without this test
        // each failure would restart the timer that caused it.
        if (!m_heldKeyRetry.isActive())
            m_heldKeyRetry.startRepeating(kHeldKeyRetry, [this] {
                // Between two attempts the tap may have started another way or a permission may
                // have gone. In both cases there is nothing left to wait for, and the repetition
                // ends itself.
                if (m_isListening || !m_inputMonitoringGranted || !m_accessibilityGranted) {
                    m_heldKeyRetry.cancel();
                    return;
                }
                ensureMonitorsIfPossible();
            });
    }
    refreshStatusMessage();
}

QString VoiceRelayService::keyNames(const QList<TapKey>& keys)
{
    QStringList names;
    for (const TapKey& key : keys) {
        const QString name = VoiceKeyCodes::keyName(key.keyCode);
        // The name leaves out modifiers, so F19 alone and F19 with shift give "F19" once.
        if (!names.contains(name))
            names << name;
    }
    return names.join(QStringLiteral("、"));
}

void VoiceRelayService::stopMonitors()
{
    if (m_tap && m_tap->isInstalled())
        m_tap->stop();
    // With the tap stopped no key-up will arrive to end a hold, so a held or still scheduled Fn is
    // let go here.
    releaseFunctionRelayHoldIfNeeded();
    m_isListening = false;
    m_keysHeldElsewhere.clear();
    m_heldKeyRetry.cancel();
    appendDiagnostic(QStringLiteral("cg event tap stopped"));
    refreshStatusMessage();
}

// Decides about one event while the tap waits for the answer, so the dictation calls are queued
// and not made here. Swallow keeps the event from other programs, pass lets it go on. The tests
// run from the general to the particular: notices from the tap, synthetic events, other event
// types, the shadow key, and last the routes.
KeyEventTap::Verdict VoiceRelayService::handleTappedEvent(const TappedKeyEvent& event)
{
    using Verdict = KeyEventTap::Verdict;
    // These two types report that the tap itself was switched off and carry no key press, so they
    // are dealt with before the key code is read.
    if (event.type == TappedKeyEvent::tapDisabledByTimeout || event.type == TappedKeyEvent::tapDisabledByUserInput) {
        if (m_tap && m_tap->isInstalled()) {
            m_tap->reenable();
            appendDiagnostic(event.type == TappedKeyEvent::tapDisabledByTimeout
                                 ? QStringLiteral("cg event tap re-enabled after timeout")
                                 : QStringLiteral("cg event tap re-enabled after user input"));
        }
        return Verdict::pass;
    }
    // Events the relay posted itself go straight through; matched against the routes, they could
    // set off another relay.
    if (event.userData == syntheticEventUserData)
        return Verdict::pass;
    if (event.type != TappedKeyEvent::keyDown && event.type != TappedKeyEvent::keyUp)
        return Verdict::pass;

    const quint16 keyCode = event.keyCode;
    // Follows a post of Fn by at most shadowSuppressSeconds. Key-down and key-up are both
    // swallowed, and this comes before the routes, so a route on this key is silent during that
    // time.
    if (keyCode == VoiceKeyCodes::kEmojiShadow && referenceSeconds(m_clock->now()) <= m_shadowSuppressUntil) {
        appendDiagnostic(QStringLiteral("shadow suppress keyCode=179 type=%1").arg(event.type));
        return Verdict::swallow;
    }
    const std::optional<VoiceRoute> route =
        VoiceRoutes::matchingRoute(m_routes, keyCode, VoiceRoutes::normalizedModifierSet(event.flags), m_workMode);
    if (!route)
        return Verdict::pass;

    const bool down = event.type == TappedKeyEvent::keyDown;
    appendDiagnostic(QStringLiteral("matched keyCode=%1 type=%2 autorepeat=%3 route=%4 mode=%5")
                         .arg(keyCode)
                         .arg(event.type)
                         .arg(boolText(event.autorepeat), route->action.displayName())
                         .arg(QivletModeSlots::rawValue(route->mode)));

    switch (route->action.kind) {
    case VoiceRouteAction::Kind::macOSDictation:
        // Repeats are swallowed without a call, which keeps the promise of VoiceKeyHandler: one
        // down per physical press. A key-up is never dropped here.
        if (down && event.autorepeat)
            return Verdict::swallow;
        // After the tap has answered: dictation never holds up the event.
        QMetaObject::invokeMethod(
            this,
            [this, down] {
                // Read when the queued call runs and not when the key was pressed, so a handler
                // that was removed in between is not called.
                if (!m_voiceKeys)
                    return;
                if (down)
                    m_voiceKeys->handleVoiceKeyDown();
                else
                    m_voiceKeys->handleVoiceKeyUp();
            },
            Qt::QueuedConnection);
        return Verdict::swallow;
    case VoiceRouteAction::Kind::functionRelay:
        // A held key repeats its key-down. The first one already holds Fn, so the repeats end here
        // and leave no trace in the hold state.
        if (down && event.autorepeat)
            return Verdict::swallow;
        if (down)
            startFunctionRelayHold(*route);
        else
            finishFunctionRelayHold(*route);
        return Verdict::swallow;
    case VoiceRouteAction::Kind::doubaoPassThrough:
        // Repeats reach the input method too, since it judges the long press by the physical
        // events; they only skip the setup and the log.
        if (event.autorepeat)
            return Verdict::pass;
        if (down)
            m_doubao->run();
        appendDiagnostic(down ? QStringLiteral("doubao pass-through keyDown → let physical event reach IME")
                              : QStringLiteral("doubao pass-through keyUp → let physical event reach IME"));
        return Verdict::pass;
    }
    return Verdict::pass;
}

void VoiceRelayService::refreshStatusMessage()
{
    // The first reason that applies wins, from the most basic to the normal case: permissions,
    // keys held by another program, a tap not yet running, no routes, and finally listening.
    // stateChanged goes out even if the text is the same, and through it isListeningChanged.
    if (!m_inputMonitoringGranted || !m_accessibilityGranted)
        m_statusMessage = LinuxWording::text(LinuxWording::Text::relayPermissionsMissing);
    else if (!m_isListening && !m_keysHeldElsewhere.isEmpty())
        m_statusMessage = QStringLiteral("语音键 %1 已被另一个程序占用，Qivlet Studio 收不到它；那个程序松开后会自动接管。")
                              .arg(keyNames(m_keysHeldElsewhere));
    else if (!m_isListening)
        m_statusMessage = QStringLiteral("语音键后台监听准备中。关闭窗口后，Qivlet Studio 也会继续驻留后台。");
    else if (m_activeRouteSummary == QString::fromUtf16(VoiceRoutes::kNoRoutesSummary))
        m_statusMessage = QStringLiteral("后台监听已启动，但当前没有可接管的语音软件。");
    else
        m_statusMessage = LinuxWording::text(LinuxWording::Text::relayListening);
    emit stateChanged();
}

void VoiceRelayService::postFnRelayKeyboardEvents(quint16 keyCode, bool keyDown, quint64 flags)
{
    // X has no Fn/Globe key: outside voice apps hold F20 instead.
    if (!m_keyPoster || keyCode != fnKeyCode)
        return;
    // One X transition stands for both of the desktop's copies; a failed post is skipped.
    m_keyPoster->post(KeyStroke{VoiceKeyCodes::kFnRelayKeysym, keyDown, keyCode, flags});
}

void VoiceRelayService::postFunctionKey(bool isKeyDown)
{
    appendDiagnostic(QStringLiteral("post fn keyDown=%1").arg(boolText(isKeyDown)));
    // The key-up carries no flags, since Fn is no longer down once it arrives.
    postFnRelayKeyboardEvents(fnKeyCode, isKeyDown, isKeyDown ? fnFlag : 0);
    // Both the press and the release of Fn start the time anew in which handleTappedEvent swallows
    // the shadow key.
    m_shadowSuppressUntil = referenceSeconds(m_clock->now()) + shadowSuppressSeconds;
}

void VoiceRelayService::startFunctionRelayHold(const VoiceRoute& route)
{
    // A press that comes while the release of the last one is still scheduled takes over that
    // hold. Left running, the old timer would let go of Fn in the middle of the new press.
    m_pendingFnRelease.cancel();
    // Only one route holds at a time: a second voice key pressed meanwhile changes nothing, and
    // its key-up is ignored by finishFunctionRelayHold because the binding differs.
    if (m_holdingRoute)
        return;
    m_holdingRoute = route;
    m_functionRelayKeyDownUptime = m_clock->monotonic();
    const QString name = route.action.displayName();
    if (m_syntheticFnRelayHeld) {
        // The delayed release of an earlier tap had not run: Fn stays down without a break.
        appendDiagnostic(QStringLiteral("function relay keyDown → hold (already Fn down, %1)").arg(name));
        return;
    }
    postFunctionKey(true);
    m_syntheticFnRelayHeld = true;
    appendDiagnostic(QStringLiteral("function relay keyDown → hold (%1)").arg(name));
}

void VoiceRelayService::finishFunctionRelayHold(const VoiceRoute& route)
{
    // The held key's release, whichever route it matches now (the work mode may
    // have changed during the hold). Any other key-up leaves a scheduled release be.
    if (!m_holdingRoute || m_holdingRoute->binding != route.binding)
        return;
    // Copied before the reset below, and taken from the held route, because the route matched now
    // may belong to another mode with another action.
    const QString name = m_holdingRoute->action.displayName();
    m_holdingRoute.reset();
    const std::chrono::milliseconds now = m_clock->monotonic();
    // A hold begun by toggleFunctionRelayHold has no key-down time. It counts as 0 ms here, so the
    // release waits for the full minimum.
    const std::chrono::milliseconds elapsed = now - m_functionRelayKeyDownUptime.value_or(now);
    m_functionRelayKeyDownUptime.reset();
    const auto minimum = std::chrono::milliseconds(qRound64(minFunctionRelayPhysicalHoldSeconds * 1000));
    // A short tap is stretched to the minimum. If that were 200 ms, a press of 50 ms would be
    // released 150 ms later and one of 300 ms at once, the negative rest being raised to 0.
    const std::chrono::milliseconds delay = std::max(minimum - elapsed, std::chrono::milliseconds(0));
    if (delay < std::chrono::milliseconds(1)) {
        m_syntheticFnRelayHeld = false;
        postFunctionKey(false);
        appendDiagnostic(QStringLiteral("function relay keyUp → release (%1)").arg(name));
        return;
    }
    // m_syntheticFnRelayHeld stays true until the timer fires, although no route holds any more.
    // startFunctionRelayHold relies on this to go on without a second Fn key-down.
    appendDiagnostic(QStringLiteral("function relay keyUp → schedule Fn release in %1s (%2, physical_down=%3s)")
                         .arg(seconds(delay), 0, 'f', 3)
                         .arg(name)
                         .arg(seconds(elapsed), 0, 'f', 3));
    // The timer dies with the service.
    m_pendingFnRelease.startSingleShot(
        delay,
        [this, name] {
            postFunctionKey(false);
            m_syntheticFnRelayHeld = false;
            appendDiagnostic(QStringLiteral("function relay delayed Fn release (%1)").arg(name));
        },
        Scheduler::Precision::Precise);
}

void VoiceRelayService::releaseFunctionRelayHoldIfNeeded()
{
    m_pendingFnRelease.cancel();
    m_holdingRoute.reset();
    m_functionRelayKeyDownUptime.reset();
    // Remembers whether Fn was down while clearing the flag, so a call without a hold posts
    // nothing and a second call has no effect.
    const bool wasHeld = std::exchange(m_syntheticFnRelayHeld, false);
    if (!wasHeld)
        return;
    postFunctionKey(false);
    appendDiagnostic(QStringLiteral("function relay force release"));
}

void VoiceRelayService::toggleFunctionRelayHold(const VoiceRoute& route)
{
    m_pendingFnRelease.cancel();
    const QString name = route.action.displayName();
    // A scheduled release counts as held as well, since Fn is still down then: the toggle lets go
    // at once and the timer, cancelled above, does not post a second key-up.
    if (m_holdingRoute || m_syntheticFnRelayHeld) {
        m_holdingRoute.reset();
        m_functionRelayKeyDownUptime.reset();
        postFunctionKey(false);
        m_syntheticFnRelayHeld = false;
        appendDiagnostic(QStringLiteral("function relay toggle → release (%1)").arg(name));
        return;
    }
    // No key-down time is kept, as there is no physical press. Fn stays down until the next
    // toggle, the key-up of a key with this binding, or a forced release.
    m_holdingRoute = route;
    postFunctionKey(true);
    m_syntheticFnRelayHeld = true;
    appendDiagnostic(QStringLiteral("function relay toggle → hold (%1)").arg(name));
}

void VoiceRelayService::configureDoubaoVoiceShortcutIfNeeded() { m_doubao->configureVoiceShortcutIfNeeded(); }

void VoiceRelayService::ensureInputSource(const QString& id, const QString& label)
{
    m_doubao->ensureInputSource(id, label);
}

void VoiceRelayService::selectInputSource(const QString& id, std::function<void(bool selected)> done)
{
    m_doubao->selectInputSource(id, std::move(done));
}

void VoiceRelayService::setInspectorSimulateHintSoon(const QString& hint)
{
    // Queued, so the hint is stored and announced on the service's thread after the caller has
    // finished its own step.
    QMetaObject::invokeMethod(
        this,
        [this, hint] {
            m_lastInspectorSimulateHint = hint;
            emit stateChanged();
        },
        Qt::QueuedConnection);
}

void VoiceRelayService::simulateInspectorVoiceKeyTap(int slot)
{
    // A number that names no slot is ignored without a hint.
    if (const std::optional<QivletModeSlot> mode = QivletModeSlots::fromRaw(slot))
        simulateInspectorVoiceKeyTap(*mode);
}

void VoiceRelayService::simulateInspectorVoiceKeyTap(QivletModeSlot slot)
{
    const int number = QivletModeSlots::rawValue(slot);
    // Looks for the given slot and not for m_workMode, so a mode can be tried while the keyboard
    // is in another one. If several routes share the slot, the first in the table is taken.
    const auto route = std::find_if(m_routes.cbegin(), m_routes.cend(),
                                    [slot](const VoiceRoute& candidate) { return candidate.mode == slot; });
    if (route == m_routes.cend()) {
        appendDiagnostic(QStringLiteral("inspector simulate: no route for mode=%1").arg(number));
        setInspectorSimulateHintSoon(
            LinuxWording::text(LinuxWording::Text::relayNoRoute));
        return;
    }
    switch (route->action.kind) {
    case VoiceRouteAction::Kind::macOSDictation:
        // The toggle and the hint share one queued call, so the hint is announced after the
        // handler has been told.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_voiceKeys)
                    m_voiceKeys->toggleRecordingFromVoiceKey();
                m_lastInspectorSimulateHint = QStringLiteral("已切换「") + LinuxWording::text(LinuxWording::Text::nativeTranscription)
                                               + QStringLiteral("」录制状态（与界面「开始录音」相同）。");
                emit stateChanged();
            },
            Qt::QueuedConnection);
        break;
    case VoiceRouteAction::Kind::doubaoPassThrough:
        // No key event: the input method needs a real long press of F18.
        m_doubao->run();
        setInspectorSimulateHintSoon(
            QStringLiteral("豆包需要真实 F18 长按事件；已切到豆包输入源并配置长按 F18，请用实体语音键测试。"));
        break;
    case VoiceRouteAction::Kind::functionRelay:
        // A simulated tap has no key-up, so one call presses Fn and the next releases it.
        toggleFunctionRelayHold(*route);
        setInspectorSimulateHintSoon(LinuxWording::text(LinuxWording::Text::relayHoldToggled));
        break;
    }
    // Written at once; a dictation toggle is still waiting in the queue at this point, so its own
    // effects come after this line.
    appendDiagnostic(QStringLiteral("inspector simulate mode=%1 action=%2").arg(number).arg(route->action.displayName()));
}
