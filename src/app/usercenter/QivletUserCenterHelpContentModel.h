#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class FeatureCoachTipController;
class UnifiedOnboardingCompletionFlag;
class UserDefaults;
class VoiceRelayService;

// The help page: its overview with the replay of the first-run onboarding and
// the way to the help documents, and the documents display. The replay puts the
// onboarding and every feature tip back to a first run and asks the user centre
// to close, so the onboarding laid over the main window is in view. The first
// row's detail follows the stored completion flag, whoever writes it. GUI thread only.
class QivletUserCenterHelpContentModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool onboardingCompleted READ onboardingCompleted NOTIFY onboardingCompletedChanged)
    // The detail of "重新打开新手引导".
    Q_PROPERTY(QString replayDetail READ replayDetail NOTIFY onboardingCompletedChanged)
    // False: the overview; true: the help documents display. A new page starts on the overview.
    Q_PROPERTY(bool showsHelpDocsDetail READ showsHelpDocsDetail WRITE setShowsHelpDocsDetail NOTIFY
                   showsHelpDocsDetailChanged)

public:
    struct Services {
        VoiceRelayService& voiceRelay;
        UserDefaults& defaults;
        FeatureCoachTipController& coachTips;
    };

    // How long the voice relay keeps its own permission prompt back after a replay.
    static constexpr int kReplayHoldBackSeconds = 60;

    // The process's voice relay and tips on the standard store.
    explicit QivletUserCenterHelpContentModel(QObject* parent = nullptr);
    explicit QivletUserCenterHelpContentModel(Services services, QObject* parent = nullptr);
    ~QivletUserCenterHelpContentModel() override;

    bool onboardingCompleted() const;
    QString replayDetail() const;
    bool showsHelpDocsDetail() const { return m_showsHelpDocsDetail; }
    void setShowsHelpDocsDetail(bool shows);

    // "重新打开新手引导" and "打开新手引导": the relay's prompt is held back a minute
    // (and hidden), the onboarding and the tips are reset, the flag written false,
    // the page back on its overview; then the user centre is asked to close.
    Q_INVOKABLE void replayOnboarding();

signals:
    void onboardingCompletedChanged();
    void showsHelpDocsDetailChanged();
    // The host closes the user centre; a page without one stays on its overview.
    void closeUserCenterRequested();

private:
    Services m_services;
    UnifiedOnboardingCompletionFlag* m_completed;
    bool m_showsHelpDocsDetail = false;
};
