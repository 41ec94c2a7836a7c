/*
 * Keeps two pieces of state, the tips whose anchors are active and the one presented, and picks
 * the second from the first. Requests and withdrawals change the interest; eligibility is read
 * from the defaults each time, so a change there takes effect only at the next request or refresh.
 */
#include "navigation/FeatureCoachTipController.h"

#include "foundation/UserDefaults.h"
#include "navigation/FeatureCoachTipStore.h"
#include "navigation/UnifiedOnboardingStorage.h"

#include <utility>

FeatureCoachTipController& FeatureCoachTipController::shared()
{
    // Never destroyed: anchors may still withdraw while the program winds down.
    static auto* instance = new FeatureCoachTipController();
    return *instance;
}

FeatureCoachTipController::FeatureCoachTipController(UserDefaults* defaults, QObject* parent)
    : QObject(parent), m_defaults(defaults)
{
}

UserDefaults& FeatureCoachTipController::defaults() const { return m_defaults ? *m_defaults : UserDefaults::standard(); }

QString FeatureCoachTipController::presentedRawValue() const
{
    return m_presented ? FeatureCoachTipIDs::id(*m_presented) : QString();
}

void FeatureCoachTipController::setPresented(std::optional<FeatureCoachTipID> tip)
{
    if (m_presented == tip)
        return;
    m_presented = tip;
    emit presentedChanged();
}

bool FeatureCoachTipController::isEligible(FeatureCoachTipID tip) const
{
    return UnifiedOnboardingStorage::isCompleted(defaults()) && !FeatureCoachTipStore::isSeen(tip, defaults());
}

void FeatureCoachTipController::request(FeatureCoachTipID tip)
{
    // Recorded even when the tip is not eligible yet, so that a later refresh can present it.
    m_interested.insert(tip);
    if (!isEligible(tip))
        return;
    // A lower order wins: deviceConnect (0) replaces islandFirst (6), but not the other way round.
    if (!m_presented || FeatureCoachTipIDs::order(tip) < FeatureCoachTipIDs::order(*m_presented))
        setPresented(tip);
}

void FeatureCoachTipController::withdraw(FeatureCoachTipID tip)
{
    // The set holds a tip once, so one withdrawal ends the interest of all its anchors.
    m_interested.erase(tip);
    if (m_presented != tip)
        return;
    setPresented(std::nullopt);
    refreshInterested();
}

void FeatureCoachTipController::refreshInterested()
{
    std::optional<FeatureCoachTipID> earliest;
    for (FeatureCoachTipID tip : std::as_const(m_interested))
        if (isEligible(tip) && (!earliest || FeatureCoachTipIDs::order(tip) < FeatureCoachTipIDs::order(*earliest)))
            earliest = tip;
    setPresented(earliest);
}

void FeatureCoachTipController::dismissPresented() { complete(false); }

void FeatureCoachTipController::usePresentedShortcut() { complete(true); }

void FeatureCoachTipController::complete(bool useShortcut)
{
    if (!m_presented)
        return;
    // Copied, because m_presented is cleared below while the tip is still needed.
    const FeatureCoachTipID tip = *m_presented;
    if (useShortcut)
        FeatureCoachTipIDs::performPrimaryAction(tip);
    // Must precede the refresh, which would otherwise find the tip still unseen if an anchor
    // requested it again.
    FeatureCoachTipStore::markSeen(tip, defaults());
    m_interested.erase(tip);
    setPresented(std::nullopt);
    refreshInterested();
}
