#pragma once

#include "app/agent/AgentLinkControl.h"
#include "app/onboarding/QivletOnboardingActions.h"
#include "app/onboarding/QivletOnboardingPermissionState.h"
#include "keyboard/QivletBLEManager.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class FeatureCoachTipController;
class NativeSpeechTranscriptionService;
class Scheduler;
class SystemSettingsOpener;
class UnifiedOnboardingCompletionFlag;
class UserDefaults;
class VoiceRelayService;

// The main window's content: the gate that lays the first-run onboarding over the
// workspace until it is completed. It fills the onboarding's permission snapshot
// from the keyboard link and the two voice services, builds its three actions and
// records its completion; it keeps the voice relay's own permission prompt back
// while the onboarding is on screen, and tells the feature tips when it ends.
// The keyboard link and the agent link may be absent (the Bluetooth flags then
// read false and nothing is asked of them). GUI thread only.
class ContentViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QivletBLEManager* bleManager READ bleManager WRITE setBleManager NOTIFY servicesChanged)
    Q_PROPERTY(AgentLinkControl* agentLink READ agentLink WRITE setAgentLink NOTIFY servicesChanged)
    Q_PROPERTY(bool onboardingCompleted READ onboardingCompleted NOTIFY onboardingCompletedChanged)
    Q_PROPERTY(bool allPermissionsGranted READ allPermissionsGranted NOTIFY permissionStateChanged)
    // The window's locale, from the stored language and region (the workspace may not be built yet).
    Q_PROPERTY(QString localeName READ localeName NOTIFY localeNameChanged)

public:
    struct Services {
        VoiceRelayService& voiceRelay;
        NativeSpeechTranscriptionService& nativeSpeech;
        UserDefaults& defaults;
        FeatureCoachTipController& coachTips;
        SystemSettingsOpener& opener;
        Scheduler& scheduler;
    };

    // How long the relay's prompt is held back while the onboarding is on screen,
    // and at each of the onboarding's actions.
    static constexpr int kPendingHoldBackSeconds = 60;
    static constexpr int kActionHoldBackSeconds = 4;

    // The process's voice services, tips, opener and scheduler on the standard store.
    explicit ContentViewModel(QObject* parent = nullptr);
    ContentViewModel(Services services, QObject* parent = nullptr);
    ~ContentViewModel() override;

    QivletBLEManager* bleManager() const { return m_bleManager; }
    // A new link is read at once; the change is no permission change.
    void setBleManager(QivletBLEManager* bleManager);
    AgentLinkControl* agentLink() const { return m_agentLink; }
    void setAgentLink(AgentLinkControl* agentLink);

    bool onboardingCompleted() const;
    const QivletOnboardingPermissionState& onboardingPermissionState() const { return m_state; }
    bool allPermissionsGranted() const { return m_allGranted; }
    QString localeName() const;
    QivletOnboardingActions onboardingActions();

    // The window's content was shown: the relay's prompt is hidden (and held back
    // while onboarding is pending) and every permission is read again.
    Q_INVOKABLE void appear();
    // The onboarding finished or was skipped; the same whatever the two flags say.
    Q_INVOKABLE void completeOnboarding(bool microphoneGranted, bool pasteGranted);
    // The onboarding, which shows the microphone's state, is on screen: it is read (once).
    void needMicrophoneState();

signals:
    void servicesChanged();
    void onboardingCompletedChanged();
    void permissionStateChanged();
    void localeNameChanged();

private:
    void connectLink();
    void update();
    void readMicrophoneIfItDecides();
    QivletOnboardingPermissionState readState() const;
    void allGrantedChanged(bool granted);
    void completedChanged(bool completed);
    void holdBackPrompt(int seconds);
    void recheckPermissions();

    Services m_services;
    QPointer<QivletBLEManager> m_bleManager;
    QPointer<AgentLinkControl> m_agentLink;
    QMetaObject::Connection m_linkPermission;
    QMetaObject::Connection m_linkPower;
    UnifiedOnboardingCompletionFlag* m_completed;
    QivletOnboardingPermissionState m_state;
    bool m_allGranted = false;
};
