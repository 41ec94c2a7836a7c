#pragma once

#include "navigation/FeatureCoachTipID.h"

#include <QObject>
#include <QString>

#include <optional>
#include <set>

class UserDefaults;

// Decides which feature tip, if any, is shown in the whole application: at most one,
// only after onboarding is completed, only while an anchor of it is on screen and
// active (its interest), never once seen; among those the earliest in the order of
// FeatureCoachTipID. A request never displaces a presented tip that is earlier or the
// same; a refresh promotes the earliest waiting tip. GUI thread only.
class FeatureCoachTipController : public QObject {
    Q_OBJECT
    // The presented tip's raw value; empty for none.
    Q_PROPERTY(QString presented READ presentedRawValue NOTIFY presentedChanged)
public:
    // The process's controller, created on first use and kept for the process.
    static FeatureCoachTipController& shared();

    // A controller over its own defaults (tests); null reads the standard store
    // at each use.
    explicit FeatureCoachTipController(UserDefaults* defaults = nullptr, QObject* parent = nullptr);

    std::optional<FeatureCoachTipID> presented() const { return m_presented; }
    QString presentedRawValue() const;
    // Written by the onboarding replay and by anchors when onboarding turns pending,
    // both to none. Notifies only on a change.
    void setPresented(std::optional<FeatureCoachTipID> tip);

    // An anchor of the tip is on screen and active.
    void request(FeatureCoachTipID tip);
    // An anchor of the tip is gone or no longer active.
    void withdraw(FeatureCoachTipID tip);
    // Presents the earliest interested eligible tip, or none.
    Q_INVOKABLE void refreshInterested();
    bool isShowing(FeatureCoachTipID tip) const { return m_presented == tip; }

    // Completing the presented tip: dismissed, or its shortcut used (the shortcut
    // runs first). The tip is marked seen and the next one chosen. Nothing happens
    // while no tip is presented.
    Q_INVOKABLE void dismissPresented();
    Q_INVOKABLE void usePresentedShortcut();

    // For inspection: whether an anchor's interest in the tip is recorded.
    bool isInterested(FeatureCoachTipID tip) const { return m_interested.count(tip) > 0; }

    UserDefaults& defaults() const;

signals:
    void presentedChanged();

private:
    bool isEligible(FeatureCoachTipID tip) const;
    void complete(bool useShortcut);

    UserDefaults* m_defaults;
    std::optional<FeatureCoachTipID> m_presented;
    std::set<FeatureCoachTipID> m_interested;
};
