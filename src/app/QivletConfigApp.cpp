#include "app/QivletConfigApp.h"

#include "app/AppDelegate.h"
#include "app/QuitQuestion.h"
#include "app/AppPluginRuntimeControl.h"
#include "app/FirstFrameProbe.h"
#include "app/ClosedViewMemory.h"
#include "app/InAppNotice.h"
#include "app/MainWindowPlacement.h"
#include "app/MainWindowReopenHelper.h"
#include "app/MenuBarItem.h"
#include "app/PlatformQuitFilter.h"
#include "app/QtTranslations.h"
#include "app/StartupDisplay.h"
#include "agentmanager/AgentManager.h"
#include "app/agent/AgentManagerLinkControl.h"
#include "app/island/NimboBarBridge.h"
#include "app/island/NimboBarIslandExpandedViewBuilder.h"
#include "app/island/NimboBarNavigationWiring.h"
#include "app/island/QivletIslandAppSettings.h"
#include "app/onboarding/OnboardingFirstFrameTexts.h"
#include "app/onboarding/UnifiedQivletOnboardingViewModel.h"
#include "app/settings/BleKeyboardLinkStatus.h"
#include "app/settings/CloudAccountManagerSummary.h"
#include "app/voice/VoicePanels.h"
#include "cloud/CloudAccountManager.h"
#include "app/studio/AgentManagerStudioControl.h"
#include "keyboard/QivletBLEManager.h"
#include "keyboard/SwitchStateNotifier.h"
#include "platform/BleTransport.h"
#include "platform/FreedesktopNotificationCenter.h"
#include "foundation/BundleInfo.h"
#include "foundation/Scheduler.h"
#include "foundation/StoredFileProblems.h"
#include "foundation/Paths.h"
#include "foundation/PathsMigration.h"
#include "foundation/TerminationSignals.h"
#include "foundation/UserDefaults.h"
#include "island/NimboBarController.h"
#include "island/NimboBarState.h"
#include "navigation/UnifiedOnboardingStorage.h"
#include "platform/LinuxMicrophonePermissionReset.h"
#include "platform/LocalSocketSingleInstance.h"
#include "platform/OnDemandSystemSound.h"
#include "platform/SecretKeys.h"
#include "platform/SecretServiceBackend.h"
#include "platform/SecretStore.h"
#include "platform/Sha256ExecutableSignature.h"
#include "platform/SystemSettingsOpener.h"
#include "platform/X11TaskbarPresence.h"
#include "platform/XdgAutostartLoginItem.h"
#include "plugins/PluginRuntime.h"
#include "studio/QivletStudioPresentation.h"
#include "studio/QivletStudioViewModel.h"
#include "studio/StudioUnwrittenCount.h"
#include "ui/GlyphWarmup.h"
#include "ui/QivletSymbolTable.h"
#include "voice/NativeSpeechTranscriptionService.h"
#include "voice/QivTypeTextOptimizer.h"
#include "voice/VoiceRelayService.h"
#include "voice/VoiceStatusHUDController.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <csignal>
#include <cstdio>

namespace {

using namespace std::chrono_literals;

// How long the rest of the launch waits for the main window's first frame at most.
constexpr std::chrono::milliseconds kFirstFrameLimit = 2s;

Q_LOGGING_CATEGORY(lcFiles, "lab.morvu.qivletconfig.Files")

void runInBackground(std::function<QString()> work, std::function<void(QString)> done)
{
    QObject* receiver = QCoreApplication::instance();
    auto future = QtConcurrent::run(std::move(work));
    future.then(receiver, [done = std::move(done)](QString result) { done(std::move(result)); });
}

// The main window's file: the application's window, or the studio's own standing alone.
QUrl mainWindowFile(bool embedded)
{
    return QUrl(embedded ? QStringLiteral("qrc:/qt/qml/QivletConfig/Main.qml")
                         : QStringLiteral("qrc:/qt/qml/QivletConfig/StandaloneStudioWindow.qml"));
}

// Begins the reading of the main window's file and the types it uses in the engine's
// loader thread, while the services are made; the window is created once it is read.
std::unique_ptr<QQmlComponent> readMainWindowFile(QQmlApplicationEngine& engine)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    return std::make_unique<QQmlComponent>(
        &engine, mainWindowFile(studioPresentationFromEnvironment() == QivletStudioPresentation::embeddedClient),
        QQmlComponent::Asynchronous);
}

}  // namespace

QivletConfigApp::QivletConfigApp()
    // The icon font joins the font database before any window draws: a font added while
    // the windows' render threads draw text makes Qt drop the glyphs they draw with. The
    // font database's set-up it begins with is read beside the services' making.
    : m_iconFont(QtConcurrent::run([] { QivletSymbolTable::fontFamily(); }))
    , m_engine(std::make_unique<QQmlApplicationEngine>())
    , m_mainWindowFile(readMainWindowFile(*m_engine))
    , m_singleInstance(std::make_unique<LocalSocketSingleInstance>(Scheduler::standard(),
                                                                    LocalSocketSingleInstance::defaultSocketPath()))
    , m_signature(std::make_unique<Sha256ExecutableSignature>(QCoreApplication::applicationFilePath()))
    , m_microphone(std::make_unique<LinuxMicrophonePermissionReset>())
    , m_qtTranslations(std::make_unique<QtTranslations>(UserDefaults::standard()))
    , m_systemSound(std::make_unique<OnDemandSystemSound>())
    , m_nimboBarBridge(std::make_unique<NimboBarBridge>())
{
    SystemSound::setShared(m_systemSound.get());
    // The secrets are read once the main window has drawn; the account begins once they are.
    m_secretBackend = std::make_unique<SecretServiceBackend>(SecretKeys::service());
    m_secrets = std::make_unique<SecretStore>(m_secretBackend.get(), SecretKeys::preloaded());
    SecretStore::setShared(m_secrets.get());
    m_account = std::make_unique<CloudAccountManager>(*m_secrets, UserDefaults::standard());
    QivTypeTextOptimizer& textCleanup = QivTypeTextOptimizer::shared();
    m_account->setCleanupSession(&textCleanup);
    m_accountSummary = std::make_unique<CloudAccountManagerSummary>(*m_account);
    afterFirstFrame([this] { m_secrets->start(); });
    // The first frame's glyphs are in the glyph cache: their fonts' pages are read no more;
    // nor is much of the start's own code and data, nor what the steps after the first frame
    // alone read (the island's making, the launch's reads). Given back once those steps have
    // settled: given back at once, those steps would read much of it again and keep it.
    afterFirstFrame([this] {
        if (auto* memory = m_engine->singletonInstance<ClosedViewMemory*>(
                qmlTypeId("QivletConfig", 1, 0, "ClosedViewMemory")))
            memory->startEnded();
    });
    // Whether the user's service manager answers (a `systemctl` child) is for the linkage page.
    AgentManager::sharedFirstProbe = [this](std::function<void()> probe) { afterFirstFrame(std::move(probe)); };
    NativeSpeechTranscriptionService& speech = NativeSpeechTranscriptionService::shared();
    m_voicePanels = std::make_unique<VoicePanels>(*m_engine, speech, VoiceStatusHUDController::shared(),
                                                  &AppDelegate::findStudioMainWindow);
    AppDelegate::Services delegateServices{
        Scheduler::standard(), *m_singleInstance, *m_signature, *m_microphone, UserDefaults::standard(),
        QCoreApplication::applicationFilePath(), runInBackground, &speech, &VoiceRelayService::shared(),
        &m_voicePanels->floatingPanel(), &VoiceStatusHUDController::shared()};
    delegateServices.textCleanup = &textCleanup;
    m_taskbar = std::make_unique<X11TaskbarPresence>();
    // The login entry starts this very program; its path comes from nowhere else.
    m_loginItem = std::make_unique<XdgAutostartLoginItem>(Paths::autostartEntry(), QCoreApplication::applicationFilePath());
    m_islandAppSettings = std::make_unique<QivletIslandAppSettings>(UserDefaults::standard(), *m_taskbar, *m_loginItem);
    QivletIslandAppSettings::setShared(m_islandAppSettings.get());
    delegateServices.islandAppSettings = m_islandAppSettings.get();
    delegateServices.afterFirstFrame = [this](std::function<void()> steps) { afterFirstFrame(std::move(steps)); };
    m_delegate = std::make_unique<AppDelegate>(std::move(delegateServices));
    speech.setAlertPresenter(&QivletConfigApp::showChoiceAlert);
    speech.setSettingsOpener(&SystemSettingsOpener::system());
    speech.setTerminationHandler([delegate = QPointer<AppDelegate>(m_delegate.get())] {
        if (delegate)
            delegate->terminateFor(QStringLiteral("the speech recognition permission was reset; a new start asks for it afresh"));
    });
    // The relay hands dictation keys to the speech service; a start blocked by a
    // missing permission raises the relay's onboarding and the main window.
    VoiceRelayService::shared().setVoiceKeyHandler(&speech);
    speech.setVoiceRelay(&VoiceRelayService::shared());
    speech.setActivationHandler([delegate = QPointer<AppDelegate>(m_delegate.get())] {
        if (delegate)
            delegate->reopenMainWindow();
    });
    m_pluginRuntime = std::make_unique<AppPluginRuntimeControl>(PluginRuntime::shared());
    m_delegate->setPluginRuntime(m_pluginRuntime.get());
    // What the main window's reopen helper hands the delegate each time the window is shown.
    MainWindowReopenHelper::openWindow() = [this] { showMainWindow(); };

    connect(m_delegate.get(), &AppDelegate::quitConfirmed, QCoreApplication::instance(), &QCoreApplication::quit,
            Qt::QueuedConnection);
    connect(m_delegate.get(), &AppDelegate::alertRequested, this, &QivletConfigApp::showAlert);
    connect(m_delegate.get(), &AppDelegate::launchStep, this, [this](const QString& step) {
        // The main window comes up once this copy is known to be the running one.
        if (step == QLatin1String("signatureCheck"))
            showMainWindow();
    });
    m_userNotifications = std::make_unique<FreedesktopNotificationCenter>(Scheduler::standard());
    m_switchStateNotifier = std::make_unique<SwitchStateNotifier>(Scheduler::standard(), *m_userNotifications);
    // Without the desktop's notifications a lever notice shows in the window and the island.
    m_inAppNotice = std::make_unique<InAppNotice>(Scheduler::standard());
    m_inAppNotice->setIsland(&m_nimboBarBridge->state());
    connect(m_switchStateNotifier.get(), &SwitchStateNotifier::noticeNotShown, m_inAppNotice.get(), &InAppNotice::show);
    // A stored file of ours that cannot be used is told in the window, once.
    m_inAppNotice->followStoredFileProblems(StoredFileProblems::shared());
    watchTerminationSignals();
    // Only the confirmed two-phase quit ends the event loop; a quit the desktop asks for
    // (its session ending) takes that quit first.
    const QPointer<AppDelegate> delegate(m_delegate.get());
    QCoreApplication::instance()->installEventFilter(new PlatformQuitFilter(
        [delegate] { return !delegate || delegate->isQuitConfirmed(); },
        [delegate] { delegate->terminateFor(QStringLiteral("the desktop asks the program to quit (its session ends)")); }, this));
}

QivletConfigApp::~QivletConfigApp()
{
    m_iconFont.waitForFinished();
    // The island's views and panel go before the engine they were made in.
    NimboBarController::shared().stop();
    m_menuBarItem.reset();
    m_voicePanels.reset();
    m_mainWindowFile.reset();
    m_engine.reset();
    m_studio.reset();
    m_accountSummary.reset();
    m_account.reset();
    SecretStore::setShared(nullptr);
    SystemSound::setShared(nullptr);
    QivletIslandAppSettings::setShared(nullptr);
    AgentManager::sharedFirstProbe = nullptr;
}

int QivletConfigApp::run(int argc, char* argv[], const std::function<void(QivletConfigApp&)>& launched)
{
    // The island, floating panels and the voice key need X11; run through XWayland.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // Without a display the toolkit would stop with lines of its own: one sentence instead.
    const QString command = qEnvironmentVariableIsEmpty("QIVLET_RUN_COMMAND") ? QString::fromLocal8Bit(argv[0])
                                                                              : qEnvironmentVariable("QIVLET_RUN_COMMAND");
    if (const QString missing = StartupDisplay::missingDisplaySentence(command); !missing.isEmpty()) {
        std::fprintf(stderr, "%s\n", missing.toLocal8Bit().constData());
        return 1;
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QivletConfig"));
    QApplication::setApplicationVersion(BundleInfo::main().shortVersion.value_or(QString()));
    QApplication::setOrganizationDomain(QStringLiteral("lab.morvu"));
    // Closing the last window leaves the program running with its status item, and the
    // toolkit never quits by itself: the program ends only through the two-phase quit.
    QApplication::setQuitOnLastWindowClosed(false);
    QCoreApplication::setQuitLockEnabled(false);
    UserDefaults::setStandardDomain(QString::fromLatin1(Paths::kApplicationDomain));
    // Our files from the places of earlier builds, before anything reads them.
    for (const QString& line : PathsMigration::run())
        qCInfo(lcFiles).noquote() << line;

    QivletConfigApp app;
    app.start();
    if (launched)
        QTimer::singleShot(0, &app, [&] { launched(app); });
    return application.exec();
}

void QivletConfigApp::start() { m_delegate->applicationDidFinishLaunching(); }

void QivletConfigApp::showMainWindow()
{
    if (!m_bleManager) {
        // Created once this copy is the running one, so a second start never touches Bluetooth.
        m_transport = BleTransport::fromEnvironment();
        m_bleManager = std::make_unique<QivletBLEManager>(*m_transport);
        m_linkStatus = std::make_unique<BleKeyboardLinkStatus>(*m_bleManager);
        m_switchStateNotifier->bind(*m_bleManager);
        applyStoredBluetoothOwner();
        // The hardware tab's studio (or the studio window's, standing alone); its view
        // shows it (and starts its handlers) when it opens.
        m_studioAgent = std::make_unique<AgentManagerStudioControl>(AgentManager::shared());
        m_agentLink = std::make_unique<AgentManagerLinkControl>(AgentManager::shared(), m_bleManager.get());
        QivletStudioViewModel::Services services;
        services.agent = m_studioAgent.get();
        services.speech = &NativeSpeechTranscriptionService::shared();
        services.voiceRelay = &VoiceRelayService::shared();
        services.textCleanup = &QivTypeTextOptimizer::shared();
        services.bindLeverNotifications = [this](QivletBLEManager& link) { m_switchStateNotifier->bind(link); };
        services.isLoggedIn = [this] { return m_accountSummary->isLoggedIn(); };
        // The standalone studio's ••• → 退出 asks as the island does while something is unwritten.
        services.terminate = [] { quitAskingIfUnwritten(); };
        m_studio = std::make_unique<QivletStudioViewModel>(*m_bleManager, studioPresentationFromEnvironment(), services);
        // The linkage counts the keys the keyboard shipped with, and writes them before
        // it hands the keyboard on.
        m_agentLink->followKeyboardKeys(UserDefaults::standard());
        const QPointer<QivletStudioViewModel> studio(m_studio.get());
        m_agentLink->setBeforeHandOverToDaemon([studio](std::function<void()> handOver) {
            if (studio)
                studio->writeShippedKeysBefore(std::move(handOver));
            else
                handOver();
        });
        m_agentLink->setKeyboardKeysWriter([studio] {
            if (studio)
                studio->writeShippedKeysBorrowingTheKeyboard();
        });
    }
    // Once its file is read (from the start, see the constructor).
    if (!m_mainWindow && m_mainWindowFile->isLoading()) {
        connect(m_mainWindowFile.get(), &QQmlComponent::statusChanged, this, &QivletConfigApp::showMainWindow,
                Qt::UniqueConnection);
        warmFirstFrameGlyphs();
        return;
    }
    if (!m_mainWindow) {
        m_glyphWarmup.reset();
        QVariantMap properties{{QStringLiteral("link"), QVariant::fromValue<QObject*>(m_linkStatus.get())},
                               {QStringLiteral("studio"), QVariant::fromValue<QObject*>(m_studio.get())},
                               {QStringLiteral("agentLink"), QVariant::fromValue<QObject*>(m_agentLink.get())},
                               {QStringLiteral("bleManager"), QVariant::fromValue<QObject*>(m_bleManager.get())},
                               {QStringLiteral("account"), QVariant::fromValue<QObject*>(m_accountSummary.get())},
                               {QStringLiteral("notice"), QVariant::fromValue<QObject*>(m_inAppNotice.get())}};
        // The studio's own window has no island state to hand on, nor a workspace under an onboarding.
        if (m_studio->isEmbedded()) {
            properties.insert(QStringLiteral("islandState"), QVariant::fromValue<QObject*>(&m_nimboBarBridge->state()));
            properties.insert(QStringLiteral("buildsHiddenWorkspaceLater"), true);
            properties.insert(QStringLiteral("firstFrameDrawn"), false);
            m_paneWaitsForFirstFrame = true;
        }
        m_engine->setInitialProperties(properties);
        m_iconFont.waitForFinished();
        m_engine->load(m_mainWindowFile->url());
        // Qt's own texts follow the interface language through ours alone.
        QtTranslations::takeOverFrom(*m_engine);
        const auto roots = m_engine->rootObjects();
        m_mainWindow = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.last());
        if (!m_mainWindow) {
            qCritical("the main window could not be created");
            QCoreApplication::exit(1);
            return;
        }
        // The first showing connects the island once the window has drawn its first frame.
        connect(m_mainWindow, &QWindow::visibleChanged, this, [this](bool visible) {
            if (visible && m_firstFrameShown)
                mainWindowShown();
        });
        connect(m_mainWindow, &QObject::destroyed, this, [this] { m_mainWindow = nullptr; });
        m_taskbar->setWindow(m_mainWindow);
        FirstFrameProbe::attach(m_mainWindow);
        firstFrameShownAfterNextFrame();
        // A window that is never exposed draws nothing: the rest starts anyway.
        Scheduler::standard().singleShot(kFirstFrameLimit, [self = QPointer<QivletConfigApp>(this)] {
            if (self)
                self->firstFrameShown();
        });
    }
    // On the work area and clear of the island at the top, wherever it was before.
    if (const QScreen* screen = m_mainWindow->screen(); screen && !m_mainWindow->isVisible()) {
        m_mainWindow->setGeometry(
            MainWindowPlacement::placed(m_mainWindow->geometry(), screen->availableGeometry(), m_mainWindowPlaced));
        m_mainWindowPlaced = true;
    }
    m_mainWindow->show();
    afterFirstFrame([this] { showMenuBarItem(); });
}

void QivletConfigApp::warmFirstFrameGlyphs()
{
    if (m_glyphWarmup || !m_studio->isEmbedded() || UnifiedOnboardingStorage::isCompleted(UserDefaults::standard()))
        return;
    // Once the icon font has joined the font database: a font added drops the engines made before.
    m_iconFont.then(this, [this] {
        if (m_glyphWarmup || !m_mainWindowFile->isLoading())
            return;
        const UnifiedQivletOnboardingViewModel frame(UserDefaults::standard());
        m_glyphWarmup = std::make_unique<GlyphWarmup>(Scheduler::standard(), OnboardingFirstFrameTexts::of(frame));
        m_glyphWarmup->start();
    });
}

void QivletConfigApp::showMenuBarItem()
{
    if (!m_menuBarItem) {
        m_menuBarItem = std::make_unique<MenuBarItem>(
            [] {
                if (AppDelegate* d = AppDelegate::shared())
                    d->reopenMainWindow();
            },
            [] { quitAskingIfUnwritten(); });
    }
}

void QivletConfigApp::afterFirstFrame(std::function<void()> then)
{
    if (m_firstFrameShown)
        then();
    else
        m_afterFirstFrame.push_back(std::move(then));
}

void QivletConfigApp::firstFrameShownAfterNextFrame()
{
    auto drawn = std::make_shared<QMetaObject::Connection>();
    *drawn = connect(
        m_mainWindow, &QQuickWindow::frameSwapped, this,
        [this, drawn] {
            disconnect(*drawn);
            QMetaObject::invokeMethod(this, &QivletConfigApp::firstFrameShown, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}

void QivletConfigApp::firstFrameShown()
{
    if (m_firstFrameShown)
        return;
    // The first frame shows the window with its sidebar; the workspace's pane is built
    // now and drawn before the rest of the launch.
    if (std::exchange(m_paneWaitsForFirstFrame, false) && m_mainWindow) {
        m_mainWindow->setProperty("firstFrameDrawn", true);
        if (m_mainWindow->isExposed()) {
            firstFrameShownAfterNextFrame();
            m_mainWindow->update();
            return;
        }
    }
    m_firstFrameShown = true;
    if (m_mainWindow && m_mainWindow->isVisible())
        mainWindowShown();
    // In the order they were asked for, before the island's panel is first drawn.
    for (auto& then : std::exchange(m_afterFirstFrame, {}))
        then();
}

void QivletConfigApp::applyStoredBluetoothOwner()
{
    // The stored owner is applied once per process, as soon as the link exists: the
    // daemon is brought up (or the application's link let loose) before any view.
    AgentManager& agents = AgentManager::shared();
    agents.setKeyboardLink(m_bleManager.get());
    if (AgentManager::didApplyLaunchBluetoothPreference)
        return;
    AgentManager::didApplyLaunchBluetoothPreference = true;
    agents.applyBluetoothOwner(agents.bluetoothConnectionOwner(), *m_bleManager, true);
}

void QivletConfigApp::mainWindowShown()
{
    // Each showing of the main window connects the island to the keyboard link,
    // the voice services and the navigation again, and starts the island in the
    // notch (only the first start counts).
    const auto reopenMain = [] {
        if (AppDelegate* delegate = AppDelegate::shared())
            delegate->reopenMainWindow();
    };
    NativeSpeechTranscriptionService& speech = NativeSpeechTranscriptionService::shared();
    m_nimboBarBridge->attach(*m_bleManager, VoiceRelayService::shared(), speech, reopenMain, &AgentManager::shared());
    wireNimboBarNavigation(m_nimboBarBridge->state(), reopenMain, &speech);
    // The island's expanded content is the application's keyboard miniature; its quit
    // asks with the application's modal alert (the island compacts as the pointer
    // leaves it to answer) and then quits in two phases.
    // The question names the changes the keyboard has not got.
    const auto askQuit = [](const QString& title, const QString& closes, const QStringList& buttons) {
        return showChoiceAlert(title, QuitQuestion::storedMessage(closes, UserDefaults::standard()), buttons);
    };
    NimboBarIslandExpandedViewModel::QuitConfirmation quit{askQuit, [] {
                                                               if (AppDelegate* delegate = AppDelegate::shared())
                                                                   delegate->terminate();
                                                           }};
    NimboBarState& state = m_nimboBarBridge->state();
    NimboBarController::shared().start(
        state, *m_engine, nimboBarIslandExpandedViewBuilder(*m_engine, m_bleManager.get(), state, std::move(quit)));
    // Its task bar entry as stored (a showing may have lost it); nothing comes to the front.
    m_islandAppSettings->reapplyTaskbarPresence();
}

void QivletConfigApp::quitAskingIfUnwritten()
{
    QuitQuestion::quitAskingIfUnwritten(UserDefaults::standard(), &QivletConfigApp::showChoiceAlert, [] {
        if (AppDelegate* delegate = AppDelegate::shared())
            delegate->terminate();
    });
}

void QivletConfigApp::showAlert(const QString& message, const QString& informativeText, const QString& button)
{
    QMessageBox box;
    box.setText(message);
    box.setInformativeText(informativeText);
    box.addButton(button, QMessageBox::AcceptRole);
    box.exec();
}

int QivletConfigApp::showChoiceAlert(const QString& message, const QString& informativeText, const QStringList& buttons)
{
    QMessageBox box;
    box.setText(message);
    box.setInformativeText(informativeText);
    // Wide enough that a sentence naming parts ("Key 1 · Mode 1") reads in few lines.
    box.setStyleSheet(QStringLiteral("QLabel#qt_msgbox_informativelabel { min-width: 380px; }"));
    QList<QAbstractButton*> added;
    for (const QString& title : buttons)
        added << box.addButton(title, QMessageBox::ActionRole);
    if (!added.isEmpty())
        box.setEscapeButton(added.last());  // the last button is the cancel
    box.exec();
    return int(added.indexOf(box.clickedButton()));
}

void QivletConfigApp::watchTerminationSignals()
{
    // SIGTERM and SIGINT take the same two-phase quit as the menu's quit.
    auto* termination = new TerminationSignals(this);
    connect(termination, &TerminationSignals::received, this, [this](int signalNumber) {
        m_delegate->terminateFor(signalNumber == SIGINT ? QStringLiteral("SIGINT received (an interrupt, as from Control+C)")
                                                        : QStringLiteral("SIGTERM received (the session ends, or a program asked)"));
    });
}
