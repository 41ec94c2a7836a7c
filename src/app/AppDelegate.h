#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class ExecutableSignature;
class MicrophonePermissionReset;
class PluginRuntimeControl;
class QivletIslandAppSettings;
class QWindow;
class Scheduler;
class SingleInstance;
class StudioSpeechService;
class StudioTextCleanup;
class StudioVoiceRelay;
class UserDefaults;
class VoiceHUDPanelController;
class VoiceStatusHUDController;

// The application's delegate: the launch sequence, one running copy per
// executable path, reopening the main window and the two-phase quit.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    enum class TerminateReply { Now, Later };

    struct Services {
        Scheduler& scheduler;
        SingleInstance& singleInstance;
        const ExecutableSignature& signature;
        MicrophonePermissionReset& microphone;
        UserDefaults& defaults;
        QString executablePath;
        // Runs blocking work (reading the signature) off the GUI thread and hands
        // the result back on it. Tests run it inline.
        std::function<void(std::function<QString()> work, std::function<void(QString)> done)> runInBackground;
        // The speech service whose permissions are read at launch and on each activation.
        StudioSpeechService* speech = nullptr;
        // The voice relay, whose input permissions are read just before the speech service's.
        StudioVoiceRelay* voiceRelay = nullptr;
        // The floating voice panel, installed and observed at launch.
        VoiceHUDPanelController* voiceHUD = nullptr;
        // The voice status panel, told at launch to leave the recording states to the floating panel.
        VoiceStatusHUDController* voiceStatusHUD = nullptr;
        // The cloud text clean-up, whose switch is read between the two permission reads.
        StudioTextCleanup* textCleanup = nullptr;
        // The task bar entry and the login item, applied from the stored options after the speech permissions.
        QivletIslandAppSettings* islandAppSettings = nullptr;
        // Runs the signature's reading and the launch steps after it once the main window has
        // drawn its first frame; without it they follow at once.
        std::function<void(std::function<void()> steps)> afterFirstFrame = nullptr;
    };

    explicit AppDelegate(Services services, QObject* parent = nullptr);
    ~AppDelegate() override;

    // The running delegate; empty until launching has started.
    static AppDelegate* shared();
    // Opens the main window (set by the main window's reopen helper); kept once set.
    static std::function<void()>& openMainWindowHandler();

    void setPluginRuntime(PluginRuntimeControl* runtime) { m_pluginRuntime = runtime; }

    void applicationDidFinishLaunching();
    void applicationDidBecomeActive();
    static bool applicationShouldTerminateAfterLastWindowClosed() { return false; }
    TerminateReply applicationShouldTerminate();

    // The user's own quit (the tray's, the island's or the studio's "退出"): the application
    // quits once the two-phase quit allows it.
    Q_INVOKABLE void terminate();
    // Any other quit: one line "quitting: <reason>" in the log, then the same two-phase quit.
    void terminateFor(const QString& reason);
    // The two-phase quit has ended: the event loop may end now.
    bool isQuitConfirmed() const { return m_quitConfirmed; }
    Q_INVOKABLE void reopenMainWindow();
    static QWindow* findStudioMainWindow();
    void installVoiceHUDPanel();
    void observeVoiceHUDVisibility();

    bool isMainWindowReopenPending() const { return m_mainWindowReopenPending; }

    // How long the plug-in runtime's stop may take before what is left is killed.
    static constexpr int kPluginStopLimitMs = 5000;

signals:
    // The quit is allowed: the application object ends the event loop.
    void quitConfirmed();
    // A modal alert for the user.
    void alertRequested(const QString& message, const QString& informativeText, const QString& button);
    // Each launch step as it runs, in order (for diagnostics and tests).
    void launchStep(const QString& name);

private:
    void continueLaunch();
    // Tells a changed build from the last one; reads the program only when its file changed.
    void checkSignature();
    void finishLaunch();
    void applicationStateChanged(Qt::ApplicationState state);
    void startPluginRuntime();
    void finishPluginShutdown();
    void confirmQuit();
    void anotherCopyTakesOver(const QString& executablePath);
    void bringReopenedMainWindowToFront(int attempt);
    static void raise(QWindow* window);

    Services m_services;
    PluginRuntimeControl* m_pluginRuntime = nullptr;
    bool m_pluginShutdownStarted = false;
    bool m_pluginShutdownFinished = false;
    bool m_mainWindowReopenPending = false;
    bool m_terminationRequested = false;
    bool m_quitConfirmed = false;
    quint64 m_stopLimitTimer = 0;
};
