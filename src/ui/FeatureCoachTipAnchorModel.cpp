/*
 * Derives two states from the properties set on an anchor: m_appeared, the tip it has reported to
 * the controller, and m_bubbleShown. Changes of tip or visibility run updateAppearance first and
 * updateBubble after it, since the bubble depends on m_appeared. The controller's presentedChanged
 * and the onboarding flag lead back to updateBubble, which signals only a real change.
 */
#include "ui/FeatureCoachTipAnchorModel.h"

#include "foundation/UserDefaults.h"
#include "navigation/FeatureCoachTipController.h"
#include "ui/FeatureCoachTipPlacement.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcFeatureCoachTip, "lab.morvu.qivletconfig.FeatureCoachTip")

FeatureCoachTipAnchorModel::FeatureCoachTipAnchorModel(QObject* parent)
    : FeatureCoachTipAnchorModel(FeatureCoachTipController::shared(), UserDefaults::standard(), parent)
{
}

FeatureCoachTipAnchorModel::FeatureCoachTipAnchorModel(FeatureCoachTipController& controller, UserDefaults& defaults,
                                                       QObject* parent)
    : QObject(parent), m_controller(controller), m_onboardingCompleted(defaults)
{
    connect(&m_controller, &FeatureCoachTipController::presentedChanged, this, &FeatureCoachTipAnchorModel::updateBubble);
    connect(&m_onboardingCompleted, &UnifiedOnboardingCompletionFlag::valueChanged, this,
            &FeatureCoachTipAnchorModel::onOnboardingChanged);
}

FeatureCoachTipAnchorModel::~FeatureCoachTipAnchorModel()
{
    if (m_appeared) {
        const FeatureCoachTipID tip = *m_appeared;
        // Cleared before the call, so that if withdrawing emits presentedChanged, updateBubble
        // finds no appeared tip.
        m_appeared.reset();
        m_controller.withdraw(tip);
    }
}

void FeatureCoachTipAnchorModel::setTipId(const QString& tipId)
{
    if (tipId == m_tipId)
        return;
    m_tipId = tipId;
    // An unknown name leaves m_tip empty while m_tipId keeps the text, so the anchor acts as one
    // without a tip.
    m_tip = FeatureCoachTipIDs::fromRawValue(tipId);
    if (!m_tip && !tipId.isEmpty())
        qCWarning(lcFeatureCoachTip) << "no feature tip named" << tipId;
    emit tipIdChanged();
    emit showsPrimaryActionChanged();
    updateAppearance();
    updateBubble();
}

void FeatureCoachTipAnchorModel::setIsActive(bool active)
{
    if (active == m_isActive)
        return;
    m_isActive = active;
    emit isActiveChanged();
    // Before the anchor has appeared the controller is told nothing; updateAppearance reports the
    // activity later.
    if (m_appeared)
        requestOrWithdraw();
    updateBubble();
}

void FeatureCoachTipAnchorModel::setEnablePrimaryAction(bool enable)
{
    if (enable == m_enablePrimaryAction)
        return;
    m_enablePrimaryAction = enable;
    emit enablePrimaryActionChanged();
    emit showsPrimaryActionChanged();
}

void FeatureCoachTipAnchorModel::setOnScreen(bool onScreen)
{
    if (onScreen == m_onScreen)
        return;
    m_onScreen = onScreen;
    emit onScreenChanged();
    updateAppearance();
    updateBubble();
}

bool FeatureCoachTipAnchorModel::showsPrimaryAction() const
{
    return m_enablePrimaryAction && m_tip && FeatureCoachTipIDs::primaryActionTitle(*m_tip).has_value();
}

// m_complete starts true, so a model created directly in C++ works at once. QML calls this before
// setting properties, which holds back requests until componentComplete has the full set.
void FeatureCoachTipAnchorModel::classBegin() { m_complete = false; }

void FeatureCoachTipAnchorModel::componentComplete()
{
    m_complete = true;
    updateAppearance();
    updateBubble();
}

void FeatureCoachTipAnchorModel::updateAppearance()
{
    const std::optional<FeatureCoachTipID> wanted = m_complete && m_onScreen ? m_tip : std::nullopt;
    if (wanted == m_appeared)
        return;
    // Changing the tip from A to B on screen withdraws A here and then handles B below.
    if (const auto gone = std::exchange(m_appeared, std::nullopt))
        m_controller.withdraw(*gone);
    if (wanted) {
        // Set first because requestOrWithdraw dereferences m_appeared; its callers must make sure
        // it holds a tip.
        m_appeared = wanted;
        requestOrWithdraw();
    }
}

void FeatureCoachTipAnchorModel::requestOrWithdraw()
{
    if (m_isActive)
        m_controller.request(*m_appeared);
    else
        m_controller.withdraw(*m_appeared);
}

void FeatureCoachTipAnchorModel::onOnboardingChanged(bool completed)
{
    emit onboardingCompletedChanged();
    if (m_appeared) {
        if (completed) {
            requestOrWithdraw();
            m_controller.refreshInterested();
        } else {
            m_controller.setPresented(std::nullopt);
            if (m_isActive)
                m_controller.request(*m_appeared);
        }
    }
    // Needed even if the controller emitted nothing, since the onboarding flag is itself a
    // condition of the bubble.
    updateBubble();
}

void FeatureCoachTipAnchorModel::updateBubble()
{
    // m_appeared is tested first because isShowing dereferences it.
    const bool shown = m_appeared && m_isActive && onboardingCompleted() && m_controller.isShowing(*m_appeared);
    if (shown == m_bubbleShown)
        return;
    m_bubbleShown = shown;
    emit bubbleShownChanged();
}

void FeatureCoachTipAnchorModel::dismiss()
{
    // dismissPresented names no tip, so this checks that the presented one is still this anchor's.
    if (m_bubbleShown && m_controller.isShowing(*m_appeared))
        m_controller.dismissPresented();
}

void FeatureCoachTipAnchorModel::usePrimaryAction()
{
    if (m_bubbleShown && showsPrimaryAction() && m_controller.isShowing(*m_appeared))
        m_controller.usePresentedShortcut();
}

qreal FeatureCoachTipAnchorModel::bubbleTop(qreal targetTop, qreal targetBottom, qreal bubbleHeight, qreal windowHeight, bool below)
{
    return FeatureCoachTipPlacement::bubbleTop(targetTop, targetBottom, bubbleHeight, windowHeight, below);
}
