/*
 * Gives access to feature tips by their string names. Queries and commands turn the name into a
 * FeatureCoachTipID first, then go to the controller, the seen store or the tip's texts. An
 * unknown name gives false or an empty string from a query and makes a command do nothing. Changes
 * of the presented tip and of onboarding are passed on as this object's own signals.
 */
#include "ui/FeatureCoachTips.h"

#include "foundation/UserDefaults.h"
#include "navigation/FeatureCoachTipController.h"
#include "navigation/FeatureCoachTipStore.h"
#include "navigation/UnifiedOnboardingStorage.h"

namespace {

// Callers name Result explicitly, because a default argument takes no part in deduction. `none` is
// value-initialized unless given: false for bool, an empty string for QString.
template <typename Result, typename F>
Result withTip(const QString& tipId, F f, Result none = {})
{
    const auto tip = FeatureCoachTipIDs::fromRawValue(tipId);
    return tip ? f(*tip) : none;
}

}  // namespace

FeatureCoachTips::FeatureCoachTips(QObject* parent)
    : FeatureCoachTips(FeatureCoachTipController::shared(), UserDefaults::standard(), parent)
{
}

FeatureCoachTips::FeatureCoachTips(FeatureCoachTipController& controller, UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_controller(controller)
    , m_defaults(defaults)
    , m_onboardingCompleted(defaults)
{
    // Signal connected to signal: the controller's change is emitted again from here without a
    // slot between.
    connect(&m_controller, &FeatureCoachTipController::presentedChanged, this, &FeatureCoachTips::presentedChanged);
    connect(&m_onboardingCompleted, &UnifiedOnboardingCompletionFlag::valueChanged, this,
            &FeatureCoachTips::onboardingCompletedChanged);
}

QString FeatureCoachTips::presented() const { return m_controller.presentedRawValue(); }

bool FeatureCoachTips::onboardingCompleted() const { return m_onboardingCompleted.value(); }

bool FeatureCoachTips::isShowing(const QString& tipId) const
{
    return withTip<bool>(tipId, [this](FeatureCoachTipID tip) { return m_controller.isShowing(tip); });
}

bool FeatureCoachTips::isSeen(const QString& tipId) const
{
    // Reads the same defaults that the onboarding flag was built on, so a test passing its own
    // defaults gets both from there.
    return withTip<bool>(tipId, [this](FeatureCoachTipID tip) { return FeatureCoachTipStore::isSeen(tip, m_defaults); });
}

QString FeatureCoachTips::title(const QString& tipId) const { return withTip<QString>(tipId, FeatureCoachTipIDs::title); }

QString FeatureCoachTips::message(const QString& tipId) const { return withTip<QString>(tipId, FeatureCoachTipIDs::message); }

QString FeatureCoachTips::anchorLabel(const QString& tipId) const
{
    return withTip<QString>(tipId, FeatureCoachTipIDs::anchorLabel);
}

QString FeatureCoachTips::primaryActionTitle(const QString& tipId) const
{
    // An unknown tip and a tip without an action both come back as an empty string, so callers
    // cannot tell them apart.
    return withTip<QString>(tipId, [](FeatureCoachTipID tip) { return FeatureCoachTipIDs::primaryActionTitle(tip).value_or(QString()); });
}

void FeatureCoachTips::request(const QString& tipId)
{
    // Ignores an unknown name silently, whereas FeatureCoachTipAnchorModel::setTipId logs a
    // warning.
    if (const auto tip = FeatureCoachTipIDs::fromRawValue(tipId))
        m_controller.request(*tip);
}

void FeatureCoachTips::withdraw(const QString& tipId)
{
    if (const auto tip = FeatureCoachTipIDs::fromRawValue(tipId))
        m_controller.withdraw(*tip);
}

void FeatureCoachTips::refreshInterested() { m_controller.refreshInterested(); }

// Takes no tip name: this and usePresentedShortcut leave it to the controller which tip is
// presented, without the isShowing check an anchor makes first.
void FeatureCoachTips::dismissPresented() { m_controller.dismissPresented(); }

void FeatureCoachTips::usePresentedShortcut() { m_controller.usePresentedShortcut(); }

// Passes both the defaults and the controller this object was built with, so a replay works on the
// same pair that the queries read.
void FeatureCoachTips::resetForReplay() { UnifiedOnboardingStorage::resetForReplay(m_defaults, m_controller); }
