/*
 * Carries the application from launch to quit and brings its main window back on request. The
 * launch claims the single instance, then checks the signature and starts the services, after the
 * first frame when such a hook is given, and announces its stages through launchStep. A quit goes
 * through terminate(), which stops the plug-ins first, and ends in a quitConfirmed signal sent at
 * most once. Callbacks that come back later hold a QPointer to the delegate and do nothing once it
 * is gone.
 */
#include "app/AppDelegate.h"

#include "app/PermissionSignatureChecker.h"
#include "app/PluginRuntimeControl.h"
#include "app/island/QivletIslandAppSettings.h"
#include "app/voice/VoiceHUDPanelController.h"
#include "foundation/Scheduler.h"
#include "platform/ExecutableSignature.h"
#include "platform/SingleInstance.h"
#include "studio/StudioSpeechService.h"
#include "studio/StudioTextCleanup.h"
#include "studio/StudioVoiceRelay.h"
#include "voice/VoiceStatusHUDController.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QWindow>

#include <cstdio>

using namespace std::chrono_literals;

namespace {
Q_LOGGING_CATEGORY(lcLifecycle, "lab.morvu.qivletconfig.Lifecycle")
QPointer<AppDelegate> g_shared;
// With 50 ms between attempts, 20 retries give a new window about one second to appear.
constexpr int kReopenAttempts = 20;
}  // namespace

AppDelegate::AppDelegate(Services services, QObject* parent) : QObject(parent), m_services(std::move(services)) {}

AppDelegate::~AppDelegate()
{
    // Zero means that no limit timer is pending.
    if (m_stopLimitTimer)
        m_services.scheduler.cancel(m_stopLimitTimer);
}

// Null until applicationDidFinishLaunching has run, and null again once the delegate is destroyed.
AppDelegate* AppDelegate::shared() { return g_shared.data(); }

// Returns a reference to one function shared by the whole process, so the code that can open the
// window assigns to it. It is empty until then, and callers must test it.
std::function<void()>& AppDelegate::openMainWindowHandler()
{
    static std::function<void()> handler;
    return handler;
}

void AppDelegate::applicationDidFinishLaunching()
{
    g_shared = this;
    emit launchStep(QStringLiteral("singleInstance"));
    // Both signals are connected before the claim, so that a request arriving as soon as the claim
    // is made finds its receiver. UniqueConnection keeps a repeated call from connecting twice.
    connect(&m_services.singleInstance, &SingleInstance::activationRequested, this, &AppDelegate::reopenMainWindow,
            Qt::UniqueConnection);
    connect(&m_services.singleInstance, &SingleInstance::terminationRequested, this, &AppDelegate::anotherCopyTakesOver,
            Qt::UniqueConnection);
    QPointer<AppDelegate> self(this);
    m_services.singleInstance.claim(m_services.executablePath, [self](SingleInstance::Outcome outcome) {
        if (!self)
            return;
        if (outcome == SingleInstance::Outcome::ActivatedOther) {
            // The running copy took over; this one leaves without touching anything.
            self->terminateFor(QStringLiteral("the copy already running from the same place was brought to the front"));
            return;
        }
        // Every outcome other than ActivatedOther goes on with the launch.
        self->continueLaunch();
    });
}

// The launch steps after the single-instance check, in their order. Services that
// join the application add their step here.
void AppDelegate::continueLaunch()
{
    emit launchStep(QStringLiteral("signatureCheck"));

    // What the first frame does not need waits for it: the signature's hash too, which reads
    // the whole program file beside the start.
    QPointer<AppDelegate> self(this);
    if (m_services.afterFirstFrame) {
        m_services.afterFirstFrame([self] {
            if (!self)
                return;
            self->checkSignature();
            self->finishLaunch();
        });
    } else {
        // Without the hook the same two steps run at once, in the same order.
        checkSignature();
        finishLaunch();
    }
}

// Compares the program file with what is known of it, cheaply by its identity first and by its
// hash only when that does not settle it. The hash is computed in the background, and the launch
// does not wait for it.
void AppDelegate::checkSignature()
{
    const PermissionSignatureChecker::Services checker{m_services.signature, m_services.microphone,
                                                       m_services.defaults};
    // Taken before the hash, so that a file replaced meanwhile is read again next time.
    const std::optional<QString> identity = m_services.signature.fileIdentity();
    if (PermissionSignatureChecker::isKnownUnchanged(checker, identity))
        return;
    QPointer<AppDelegate> self(this);
    // The background job captures the signature service and not the delegate, so that service must
    // outlive the job. A hash that could not be had travels as an empty string.
    m_services.runInBackground(
        [signature = &m_services.signature] { return signature->currentHash().value_or(QString()); },
        [self, identity](QString hash) {
            if (!self)
                return;
            const PermissionSignatureChecker::Services checker{self->m_services.signature, self->m_services.microphone,
                                                               self->m_services.defaults};
            // Turns the empty string back into "no hash", so that a failed read is not compared as
            // if it were a value.
            const std::optional<QString> current = hash.isEmpty() ? std::nullopt : std::optional<QString>(hash);
            PermissionSignatureChecker::checkAndResetOnSignatureChange(checker, current, identity, [self](bool reset) {
                // The user is told only when the permission was really reset.
                if (self && reset)
                    emit self->alertRequested(QStringLiteral("检测到应用签名变化"),
                                              QStringLiteral("麦克风权限已自动重置，下次点击「申请」按钮时会弹出系统授权对话框。"),
                                              QStringLiteral("确定"));
            });
        });
}

// Starts the services one after another. Each of them may be null and is then skipped, but its
// launchStep is still sent, so a listener sees the same sequence either way.
void AppDelegate::finishLaunch()
{
    emit launchStep(QStringLiteral("voicePermissions"));
    if (m_services.voiceRelay)
        m_services.voiceRelay->performPermissionRead(false, false);

    emit launchStep(QStringLiteral("textCleanup"));
    if (m_services.textCleanup)
        m_services.textCleanup->applyStoredSwitch();

    emit launchStep(QStringLiteral("speechPermissions"));
    if (m_services.speech)
        m_services.speech->performPermissionRead(false);

    // Coming to the front reads the permissions again (the user may have changed them meanwhile).
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(gui, &QGuiApplication::applicationStateChanged, this, &AppDelegate::applicationStateChanged,
                Qt::UniqueConnection);

    emit launchStep(QStringLiteral("islandAppSettings"));
    if (m_services.islandAppSettings)
        m_services.islandAppSettings->applyStoredPreferences();

    emit launchStep(QStringLiteral("voiceHUDPanel"));
    installVoiceHUDPanel();
    observeVoiceHUDVisibility();
    // The floating panel, not the status panel, shows recording and local recognition.
    emit launchStep(QStringLiteral("voiceStatusHUD"));
    if (m_services.voiceStatusHUD)
        m_services.voiceStatusHUD->setSuppressRecordingStates(true);

    startPluginRuntime();
}

void AppDelegate::installVoiceHUDPanel()
{
    if (m_services.voiceHUD)
        m_services.voiceHUD->install();
}

void AppDelegate::observeVoiceHUDVisibility()
{
    if (m_services.voiceHUD)
        m_services.voiceHUD->observe();
}

void AppDelegate::startPluginRuntime()
{
    emit launchStep(QStringLiteral("pluginRuntime"));
    // Without a plug-in runtime the step has been announced but nothing is started.
    if (!m_pluginRuntime)
        return;
    m_pluginRuntime->start([](int loaded) {
        // A count of zero prints nothing.
        if (loaded >= 1)
            std::fprintf(stderr, "[plugins] loaded %d plugin(s)\n", loaded);
    });
}

// Repeats the two permission reads of finishLaunch with the same arguments.
void AppDelegate::applicationDidBecomeActive()
{
    if (m_services.voiceRelay)
        m_services.voiceRelay->performPermissionRead(false, false);
    if (m_services.speech)
        m_services.speech->performPermissionRead(false);
}

void AppDelegate::applicationStateChanged(Qt::ApplicationState state)
{
    // The inactive, hidden and suspended states are ignored.
    if (state == Qt::ApplicationActive)
        applicationDidBecomeActive();
}

// Answers whether the application may quit now or has to wait for the plug-ins. The first call
// starts the stop; calls made while it runs get Later and do not start another, and calls after
// its end get Now.
AppDelegate::TerminateReply AppDelegate::applicationShouldTerminate()
{
    if (m_pluginShutdownFinished)
        return TerminateReply::Now;
    if (m_pluginShutdownStarted)
        return TerminateReply::Later;
    m_pluginShutdownStarted = true;
    // With no runtime there is nothing to wait for, so the shutdown counts as finished at once.
    if (!m_pluginRuntime) {
        m_pluginShutdownFinished = true;
        return TerminateReply::Now;
    }
    QPointer<AppDelegate> self(this);
    // A stop that never ends must not keep the application alive.
    m_stopLimitTimer = m_services.scheduler.singleShot(std::chrono::milliseconds(kPluginStopLimitMs), [self] {
        // The timer can still fire after a stop that finished in time; killing plug-ins then would
        // be pointless.
        if (!self || self->m_pluginShutdownFinished)
            return;
        // This timer has just fired, so its id is cleared before finishPluginShutdown, which would
        // otherwise cancel it.
        self->m_stopLimitTimer = 0;
        std::fputs("[plugins] stop did not finish in time; killing the remaining plug-ins\n", stderr);
        // Should the stop still report back after this, finishPluginShutdown finds the finished
        // flag set and returns.
        self->m_pluginRuntime->killRemaining();
        self->finishPluginShutdown();
    });
    // Started after the limit timer, so that a stop that ends inside this call already finds the
    // timer to cancel.
    m_pluginRuntime->stop([self] {
        if (self)
            self->finishPluginShutdown();
    });
    // The flag is read again because the stop may have called back before returning; in that case
    // the answer is Now, not Later.
    return m_pluginShutdownFinished ? TerminateReply::Now : TerminateReply::Later;
}

// The common end of both ways out, the stop's own report and the time limit. Whichever comes
// second has no effect.
void AppDelegate::finishPluginShutdown()
{
    if (m_pluginShutdownFinished)
        return;
    m_pluginShutdownFinished = true;
    if (m_stopLimitTimer) {
        m_services.scheduler.cancel(m_stopLimitTimer);
        m_stopLimitTimer = 0;
    }
    // Covers a terminate() that was told Later and returned without confirming the quit.
    if (m_terminationRequested)
        confirmQuit();
}

void AppDelegate::confirmQuit()
{
    // Two paths can reach this in one quit: when the stop ends inside terminate(),
    // finishPluginShutdown confirms first and terminate() then gets Now and confirms again. The
    // flag lets one signal out.
    if (m_quitConfirmed)
        return;
    m_quitConfirmed = true;
    emit quitConfirmed();
}

void AppDelegate::anotherCopyTakesOver(const QString& executablePath)
{
    terminateFor(QStringLiteral("a copy started from %1 takes over").arg(executablePath));
}

void AppDelegate::terminateFor(const QString& reason)
{
    qCInfo(lcLifecycle).noquote() << "quitting:" << reason;
    terminate();
}

void AppDelegate::terminate()
{
    // Set before the question is asked, because finishPluginShutdown reads it and may run within
    // that call.
    m_terminationRequested = true;
    if (applicationShouldTerminate() == TerminateReply::Now)
        confirmQuit();
}

// Recognises the main window by its kind and size, since no pointer to it is kept here. A visible
// window that is not minimised wins at once; otherwise the first minimised one is returned, or
// null. A hidden window that is not minimised is not returned.
QWindow* AppDelegate::findStudioMainWindow()
{
    QWindow* minimised = nullptr;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        const Qt::WindowType type = window->type();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen || type == Qt::Tool
            || window->flags().testFlag(Qt::FramelessWindowHint))
            continue;
        // Smaller windows are taken for dialogs: 699 by 600 is skipped, while 700 by 450 passes.
        if (window->width() < 700 || window->height() < 450)
            continue;
        if (window->isVisible() && window->windowState() != Qt::WindowMinimized)
            return window;
        if (!minimised && window->windowState() == Qt::WindowMinimized)
            minimised = window;
    }
    return minimised;
}

void AppDelegate::raise(QWindow* window)
{
    // Only the minimised state is reset, so a maximised window stays maximised.
    if (window->windowState() == Qt::WindowMinimized)
        window->setWindowState(Qt::WindowNoState);
    window->show();
    window->raise();
    window->requestActivate();
}

// Raises the main window if there is one, else asks the handler for a new one and waits for it to
// appear.
void AppDelegate::reopenMainWindow()
{
    if (QWindow* window = findStudioMainWindow()) {
        m_mainWindowReopenPending = false;
        raise(window);
        return;
    }
    // One reopening at a time: further requests during the wait would otherwise open more windows.
    if (m_mainWindowReopenPending)
        return;
    m_mainWindowReopenPending = true;
    if (!openMainWindowHandler()) {
        // The flag is cleared so that a request made after a handler has been set is not turned
        // away.
        m_mainWindowReopenPending = false;
        return;
    }
    openMainWindowHandler()();
    // Attempt 0 looks at once, in case the handler created the window before returning.
    bringReopenedMainWindowToFront(0);
}

// Looks for the window and, if it is not there yet, schedules the next attempt instead of blocking
// the event loop.
void AppDelegate::bringReopenedMainWindowToFront(int attempt)
{
    if (QWindow* window = findStudioMainWindow()) {
        m_mainWindowReopenPending = false;
        raise(window);
        return;
    }
    // Giving up also clears the flag, so that the next request can call the handler again.
    if (attempt >= kReopenAttempts) {
        m_mainWindowReopenPending = false;
        return;
    }
    QPointer<AppDelegate> self(this);
    m_services.scheduler.singleShot(50ms, [self, attempt] {
        if (self)
            self->bringReopenedMainWindowToFront(attempt + 1);
    });
}
