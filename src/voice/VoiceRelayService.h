#pragma once

#include "foundation/Scheduler.h"
#include "platform/KeyEventTap.h"
#include "studio/QivletModeSlot.h"
#include "studio/QivletStudioDraft.h"
#include "studio/StudioVoiceRelay.h"
#include "voice/SyntheticEventMarker.h"
#include "voice/VoiceRoute.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class Clock;
class DistributedNotificationCenter;
class DoubaoInputMethodSetup;
class InputAccess;
class InputSources;
class KeyPoster;
class NotificationCenter;
class QJSEngine;
class QQmlEngine;
class Scheduler;
class TextLog;
class UserDefaults;
class VoiceKeyHandler;

// Watches every key event through a key event tap, recognises the keyboard's voice
// key by the route table built from the studio configuration, and hands it to the
// application's dictation or to a held Fn/Globe key (on X the keysym F20, which
// outside voice apps take as their hold key); every other key passes.
// Everything runs on the GUI thread. It also reads the three input permissions
// and keeps the tap installed only while all are granted.
class VoiceRelayService : public StudioVoiceRelay {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isListening READ isListening NOTIFY stateChanged)
    Q_PROPERTY(bool inputMonitoringGranted READ inputMonitoringGranted NOTIFY stateChanged)
    Q_PROPERTY(bool accessibilityGranted READ accessibilityGranted NOTIFY stateChanged)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY stateChanged)
    Q_PROPERTY(QString activeRouteSummary READ activeRouteSummary NOTIFY stateChanged)
    Q_PROPERTY(bool showsPermissionOnboarding READ showsPermissionOnboarding NOTIFY stateChanged)
    Q_PROPERTY(QString lastPermissionCheckSummary READ lastPermissionCheckSummary NOTIFY stateChanged)
    Q_PROPERTY(QString lastInspectorSimulateHint READ lastInspectorSimulateHint NOTIFY stateChanged)

public:
    // Written into every key event the relay or the speech service posts; such
    // events pass the tap untouched.
    static constexpr qint64 syntheticEventUserData = kSyntheticEventUserData;
    static constexpr quint16 fnKeyCode = 63;
    static constexpr quint64 fnFlag = 0x800000;
    static constexpr double shadowSuppressSeconds = 0.06;
    static constexpr double minFunctionRelayPhysicalHoldSeconds = 0.45;
    // While another program holds a voice key, the tap tries again this often.
    static constexpr std::chrono::seconds kHeldKeyRetry{2};

    struct Options {
        KeyEventTap* tap = nullptr;
        KeyPoster* keyPoster = nullptr;               // none: Fn/Globe is not posted
        InputAccess* inputAccess = nullptr;           // none: nothing is granted
        NotificationCenter* notifications = nullptr;  // default: the default center
        Scheduler* scheduler = nullptr;               // and its clock; default: the standard one
        UserDefaults* defaults = nullptr;             // mode names; default: standard
        UserDefaults* globalDefaults = nullptr;       // read by every program; default: domain "global"
        DistributedNotificationCenter* distributedNotifications = nullptr;  // none: nothing is announced
        InputSources* inputSources = nullptr;         // none: no input source can be selected
        QString logPath;                              // default: Paths::voiceRelayLog()
    };

    explicit VoiceRelayService(Options options, QObject* parent = nullptr);
    ~VoiceRelayService() override;

    static VoiceRelayService& shared();
    static VoiceRelayService* create(QQmlEngine*, QJSEngine*);

    // The receiver of a dictation route's keys; none gets nothing.
    void setVoiceKeyHandler(VoiceKeyHandler* handler) { m_voiceKeys = handler; }

    bool isListening() const override { return m_isListening; }
    bool inputMonitoringGranted() const override { return m_inputMonitoringGranted; }
    bool accessibilityGranted() const override { return m_accessibilityGranted; }
    QString statusMessage() const { return m_statusMessage; }
    QString activeRouteSummary() const { return m_activeRouteSummary; }
    bool showsPermissionOnboarding() const { return m_showsPermissionOnboarding; }
    QString lastPermissionCheckSummary() const { return m_lastPermissionCheckSummary; }
    QString lastInspectorSimulateHint() const { return m_lastInspectorSimulateHint.value_or(QString()); }
    // The voice keys another program holds, which the relay takes once they are free.
    QList<TapKey> keysHeldElsewhere() const { return m_keysHeldElsewhere; }

    // The permission flags, as the permission check publishes them.
    void setPermissions(bool inputMonitoring, bool accessibility);

    // Reads (or, with either flag, requests) the three input permissions and
    // publishes them on the GUI thread, logs the check, then starts or stops the tap.
    void performPermissionRead(bool requestIfNeeded, bool preferRequestAPI) override;
    // requestIfNeeded: a prompting read on the GUI thread. Else a read now, or with
    // deferredTCCRequery (back from the system settings) reads 0.45 s later and,
    // while a permission is still missing, once more at 1.3 s.
    Q_INVOKABLE void refreshPermissions(bool requestIfNeeded, bool deferredTCCRequery) override;
    void setShowsPermissionOnboarding(bool shows) override;
    // While this lies ahead, the permission onboarding is never raised; setting
    // it also hides the onboarding.
    void setSuppressPermissionOnboardingUntil(std::optional<QDateTime> until);
    Q_INVOKABLE void suppressPermissionOnboarding(int seconds);
    // True while the suppression lies ahead; an expired one is cleared.
    bool isPermissionOnboardingSuppressed();

    QList<VoiceRoute> routes() const { return m_routes; }
    QivletModeSlot keyboardWorkMode() const { return m_workMode; }
    // Key code 179 is swallowed up to this instant, in seconds since 2001-01-01 UTC.
    double shadowSuppressUntil() const { return m_shadowSuppressUntil; }
    bool syntheticFnRelayHeld() const { return m_syntheticFnRelayHeld; }

    // Rebuilds the route table; a held Fn/Globe key is released first when it changes.
    void updateRoutes(const QivletStudioDraft& draft) override;
    void updateRoutes(QList<VoiceRoute> routes);
    // Installs the tap when both permissions are granted.
    void ensureMonitorsIfPossible();
    void stopMonitors();
    // The tap's verdict on one event.
    KeyEventTap::Verdict handleTappedEvent(const TappedKeyEvent& event);
    void refreshStatusMessage();

    // Timestamps the line and appends it to the relay's log.
    void appendDiagnostic(const QString& message);

    // The Fn/Globe relay. One synthetic transition of a key of the voice services'
    // key codes (Fn/Globe posts F20), marked as the relay's own.
    void postFnRelayKeyboardEvents(quint16 keyCode, bool keyDown, quint64 flags);
    // One Fn transition with its log line; opens the window in which key 179 is swallowed.
    void postFunctionKey(bool isKeyDown);
    // The relay route's key went down: Fn goes down unless it still is.
    void startFunctionRelayHold(const VoiceRoute& route);
    // Its key came up: Fn goes up, but no sooner than 0.45 s after the key went down.
    void finishFunctionRelayHold(const VoiceRoute& route);
    // Lets go of a held Fn at once (the routes change, the tap stops).
    void releaseFunctionRelayHoldIfNeeded();
    // Holds Fn on one call and lets go on the next.
    void toggleFunctionRelayHold(const VoiceRoute& route);

    // The Doubao input method's set-up, for routes that pass the key to it.
    void configureDoubaoVoiceShortcutIfNeeded();
    // Both answer once the desktop has (see DoubaoInputMethodSetup).
    void ensureInputSource(const QString& id, const QString& label);
    void selectInputSource(const QString& id, std::function<void(bool selected)> done);

    // Performs the action of the mode's first route once as a test and publishes a hint.
    void simulateInspectorVoiceKeyTap(QivletModeSlot slot);
    Q_INVOKABLE void simulateInspectorVoiceKeyTap(int slot);

signals:
    void stateChanged();

private:
    void applyWorkMode(const QVariantMap& userInfo);
    void setInspectorSimulateHintSoon(const QString& hint);
    QString modeName(QivletModeSlot slot) const;
    void publishPermissions(bool inputMonitoring, bool accessibility);
    bool watchRouteKeys();
    void tapRefused();
    // "F19", "F18、F19": the keys by name.
    static QString keyNames(const QList<TapKey>& keys);

    KeyEventTap* m_tap;
    InputAccess* m_inputAccess;
    NotificationCenter* m_notifications;
    Scheduler* m_scheduler;
    const Clock* m_clock;
    UserDefaults* m_defaults;
    QString m_logPath;
    std::mutex m_logMutex;
    std::shared_ptr<TextLog> m_log;
    KeyPoster* m_keyPoster;
    std::unique_ptr<DoubaoInputMethodSetup> m_doubao;
    VoiceKeyHandler* m_voiceKeys = nullptr;

    bool m_isListening = false;
    bool m_inputMonitoringGranted = false;
    bool m_accessibilityGranted = false;
    QString m_statusMessage;
    QString m_activeRouteSummary;
    bool m_showsPermissionOnboarding = false;
    QString m_lastPermissionCheckSummary;
    std::optional<QString> m_lastInspectorSimulateHint;

    QList<VoiceRoute> m_routes;
    QivletModeSlot m_workMode = QivletModeSlot::mode0;
    double m_shadowSuppressUntil = 0;
    std::optional<VoiceRoute> m_holdingRoute;
    std::optional<std::chrono::milliseconds> m_functionRelayKeyDownUptime;
    ScopedTimer m_pendingFnRelease;
    QList<TapKey> m_keysHeldElsewhere;
    ScopedTimer m_heldKeyRetry;
    bool m_syntheticFnRelayHeld = false;
    std::optional<QDateTime> m_suppressPermissionOnboardingUntil;
};
