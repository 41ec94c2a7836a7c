/*
 * Presents the help page from two pieces of state: a completion flag object built on the injected
 * defaults store, and a local switch between two displays. The getters read the flag object on
 * each call, so its single change signal is enough to refresh both the flag and the detail text. A
 * replay changes the services first, then the page, and tells the host last.
 */
#include "app/usercenter/QivletUserCenterHelpContentModel.h"

#include "foundation/UserDefaults.h"
#include "navigation/FeatureCoachTipController.h"
#include "navigation/UnifiedOnboardingCompletionFlag.h"
#include "navigation/UnifiedOnboardingStorage.h"
#include "voice/VoiceRelayService.h"

QivletUserCenterHelpContentModel::QivletUserCenterHelpContentModel(QObject* parent)
    : QivletUserCenterHelpContentModel(
          Services{VoiceRelayService::shared(), UserDefaults::standard(), FeatureCoachTipController::shared()}, parent)
{
}

// The references inside services are borrowed, so what they refer to has to outlive this model.
QivletUserCenterHelpContentModel::QivletUserCenterHelpContentModel(Services services, QObject* parent)
    : QObject(parent), m_services(services), m_completed(new UnifiedOnboardingCompletionFlag(services.defaults, this))
{
    connect(m_completed, &UnifiedOnboardingCompletionFlag::valueChanged, this,
            &QivletUserCenterHelpContentModel::onboardingCompletedChanged);
}

QivletUserCenterHelpContentModel::~QivletUserCenterHelpContentModel() = default;

bool QivletUserCenterHelpContentModel::onboardingCompleted() const { return m_completed->value(); }

QString QivletUserCenterHelpContentModel::replayDetail() const
{
    return onboardingCompleted() ? QStringLiteral("将再次走全屏权限引导，并重置各功能页的一次性气泡提示。")
                                 : QStringLiteral("首次使用引导尚未完成，点此继续。");
}

void QivletUserCenterHelpContentModel::setShowsHelpDocsDetail(bool shows)
{
    if (shows == m_showsHelpDocsDetail)
        return;
    m_showsHelpDocsDetail = shows;
    emit showsHelpDocsDetailChanged();
}

void QivletUserCenterHelpContentModel::replayOnboarding()
{
    // Setting the hold-back also hides the relay's prompt if it shows.
    m_services.voiceRelay.suppressPermissionOnboarding(kReplayHoldBackSeconds);
    UnifiedOnboardingStorage::resetForReplay(m_services.defaults, m_services.coachTips);
    // Written after the reset, so false is the value that remains whatever the reset did with this
    // key.
    m_services.defaults.setBool(QString::fromLatin1(UnifiedOnboardingStorage::completedKey), false);
    setShowsHelpDocsDetail(false);
    // Emitted last, so a host that reacts at once finds the reset finished.
    emit closeUserCenterRequested();
}
