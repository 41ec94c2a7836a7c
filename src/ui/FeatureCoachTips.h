#pragma once

#include "navigation/UnifiedOnboardingCompletionFlag.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class FeatureCoachTipController;
class UserDefaults;

// The feature tips for QML: the shared controller, the seen flags, the tips' texts
// and the onboarding replay. Tips are named by their raw value ("tip.device.connect");
// an unknown name reads as no tip.
class FeatureCoachTips : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The presented tip's raw value; empty for none.
    Q_PROPERTY(QString presented READ presented NOTIFY presentedChanged)
    // "Qivlet.UnifiedOnboarding.v2.completed", followed whoever writes it.
    Q_PROPERTY(bool onboardingCompleted READ onboardingCompleted NOTIFY onboardingCompletedChanged)
public:
    explicit FeatureCoachTips(QObject* parent = nullptr);
    FeatureCoachTips(FeatureCoachTipController& controller, UserDefaults& defaults, QObject* parent = nullptr);

    QString presented() const;
    bool onboardingCompleted() const;

    Q_INVOKABLE bool isShowing(const QString& tipId) const;
    Q_INVOKABLE bool isSeen(const QString& tipId) const;
    Q_INVOKABLE QString title(const QString& tipId) const;
    Q_INVOKABLE QString message(const QString& tipId) const;
    Q_INVOKABLE QString anchorLabel(const QString& tipId) const;
    // Empty for a tip without a shortcut.
    Q_INVOKABLE QString primaryActionTitle(const QString& tipId) const;

    // The controller's operations; anchors call them for their pages.
    Q_INVOKABLE void request(const QString& tipId);
    Q_INVOKABLE void withdraw(const QString& tipId);
    Q_INVOKABLE void refreshInterested();
    Q_INVOKABLE void dismissPresented();
    Q_INVOKABLE void usePresentedShortcut();

    // The onboarding replay: onboarding pending again from its first step, every tip
    // unseen, no tip shown.
    Q_INVOKABLE void resetForReplay();

signals:
    void presentedChanged();
    void onboardingCompletedChanged();

private:
    FeatureCoachTipController& m_controller;
    UserDefaults& m_defaults;
    UnifiedOnboardingCompletionFlag m_onboardingCompleted;
};
