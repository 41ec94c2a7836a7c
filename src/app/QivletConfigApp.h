#pragma once

#include <QFuture>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class AgentManagerLinkControl;
class AgentManagerStudioControl;
class AppDelegate;
class AppPluginRuntimeControl;
class BleKeyboardLinkStatus;
class BleTransport;
class CloudAccountManager;
class CloudAccountManagerSummary;
class QivletBLEManager;
class FreedesktopNotificationCenter;
class GlyphWarmup;
class InAppNotice;
class SwitchStateNotifier;
class VoicePanels;
class LinuxMicrophonePermissionReset;
class MenuBarItem;
class NimboBarBridge;
class QQmlApplicationEngine;
class QQmlComponent;
class SystemSound;
class QtTranslations;
class QQuickWindow;
class QivletIslandAppSettings;
class QivletStudioViewModel;
class SecretBackend;
class SecretStore;
class SingleInstance;
class Sha256ExecutableSignature;
class X11TaskbarPresence;
class XdgAutostartLoginItem;

// The application object: owns what lives as long as the process (the delegate,
// the keyboard link and the island bridge), declares the main window and the
// menu-bar item, and runs the delegate's launch sequence.
class QivletConfigApp : public QObject {
    Q_OBJECT
public:
    QivletConfigApp();
    ~QivletConfigApp() override;

    // The process from its entry: the display platform (X11 through XWayland when
    // none is asked for), the Qt application and its names, this object and its
    // launch, then the event loop. `launched` runs once the launch has begun, inside
    // the loop's first turn. The loop's exit code.
    static int run(int argc, char* argv[], const std::function<void(QivletConfigApp&)>& launched = {});

    // Starts the launch sequence; the main window appears once this copy is the
    // running one.
    void start();

    AppDelegate& delegate() { return *m_delegate; }
    // The application's one keyboard link, handed to every view that needs it.
    QivletBLEManager& bleManager() { return *m_bleManager; }
    QQmlApplicationEngine& engine() { return *m_engine; }
    // The island's bridge and, through it, the application's one island state.
    NimboBarBridge& nimboBarBridge() { return *m_nimboBarBridge; }

private:
    void showMainWindow();
    // While the main window's file is read: the glyphs of the onboarding it opens on.
    void warmFirstFrameGlyphs();
    void mainWindowShown();
    // Runs `then` once the main window has drawn its first frame, and the frame with its
    // workspace's pane after it (at once after them).
    void afterFirstFrame(std::function<void()> then);
    void firstFrameShown();
    // Calls firstFrameShown once the main window has drawn its next frame.
    void firstFrameShownAfterNextFrame();
    void showMenuBarItem();
    void applyStoredBluetoothOwner();
    void showAlert(const QString& message, const QString& informativeText, const QString& button);
    // A modal alert with several buttons; the index of the chosen one, -1 when closed.
    static int showChoiceAlert(const QString& message, const QString& informativeText, const QStringList& buttons);
    // A quit from the tray menu or the standalone studio's menu: the island's question
    // while something is unwritten (QuitQuestion), else at once.
    static void quitAskingIfUnwritten();
    void watchTerminationSignals();

    // The icon font's joining the font database, made in the background from the first
    // (declared first, so started first); waited for before the main window is made.
    QFuture<void> m_iconFont;
    // The engine and the main window's file, which its loader reads from the start, while
    // the rest is made (declared next, so begun before the rest).
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    std::unique_ptr<QQmlComponent> m_mainWindowFile;
    std::unique_ptr<SingleInstance> m_singleInstance;
    std::unique_ptr<Sha256ExecutableSignature> m_signature;
    std::unique_ptr<LinuxMicrophonePermissionReset> m_microphone;
    std::unique_ptr<QtTranslations> m_qtTranslations;  // Qt's own texts in the interface's language
    std::unique_ptr<AppPluginRuntimeControl> m_pluginRuntime;
    std::unique_ptr<SecretBackend> m_secretBackend;
    std::unique_ptr<SecretStore> m_secrets;           // the process's secret store (SecretStore::shared)
    std::unique_ptr<CloudAccountManager> m_account;   // the one cloud account (CloudAccountManager::shared)
    std::unique_ptr<CloudAccountManagerSummary> m_accountSummary;
    std::unique_ptr<X11TaskbarPresence> m_taskbar;  // the main window's task bar entry
    std::unique_ptr<XdgAutostartLoginItem> m_loginItem;
    std::unique_ptr<QivletIslandAppSettings> m_islandAppSettings;  // QivletIslandAppSettings::shared
    std::unique_ptr<AppDelegate> m_delegate;
    std::unique_ptr<BleTransport> m_transport;
    std::unique_ptr<QivletBLEManager> m_bleManager;
    std::unique_ptr<BleKeyboardLinkStatus> m_linkStatus;
    std::unique_ptr<FreedesktopNotificationCenter> m_userNotifications;
    std::unique_ptr<InAppNotice> m_inAppNotice;  // a lever notice the desktop could not show
    std::unique_ptr<SwitchStateNotifier> m_switchStateNotifier;  // tells the user of every lever move
    std::unique_ptr<AgentManagerStudioControl> m_studioAgent;
    // The agent panes' and device pages' agent manager, handing over with the link.
    std::unique_ptr<AgentManagerLinkControl> m_agentLink;
    std::unique_ptr<QivletStudioViewModel> m_studio;
    std::unique_ptr<MenuBarItem> m_menuBarItem;
    std::unique_ptr<VoicePanels> m_voicePanels;  // the floating voice panel and the voice status panel
    std::unique_ptr<SystemSound> m_systemSound;  // the desktop's sounds (SystemSound::shared)
    std::unique_ptr<NimboBarBridge> m_nimboBarBridge;  // owns the one island state, shown in the notch
    std::unique_ptr<GlyphWarmup> m_glyphWarmup;  // until the main window's file is read
    QQuickWindow* m_mainWindow = nullptr;
    bool m_mainWindowPlaced = false;  // shown once: later showings keep the user's place
    bool m_firstFrameShown = false;
    // The main window's workspace builds its pane once the window has drawn.
    bool m_paneWaitsForFirstFrame = false;
    std::vector<std::function<void()>> m_afterFirstFrame;
};
