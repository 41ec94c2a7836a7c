#pragma once

#include "navigation/FeatureCoachTipID.h"
#include "navigation/UnifiedOnboardingCompletionFlag.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>

#include <optional>

class FeatureCoachTipController;
class UserDefaults;

// What one anchor of a feature tip tells the controller and whether it shows its
// bubble. The anchor has appeared while it is on screen (and created); on appearing
// and whenever its activity changes it requests the tip when active and withdraws it
// otherwise; on disappearing, and when destroyed on screen, it withdraws it. When
// onboarding completes it asks again and refreshes the controller; when onboarding
// turns pending it hides the presented tip and, active, records its interest again.
class FeatureCoachTipAnchorModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // The tip's raw value; empty for none, an unknown value is ignored with a warning.
    Q_PROPERTY(QString tipId READ tipId WRITE setTipId NOTIFY tipIdChanged)
    Q_PROPERTY(bool isActive READ isActive WRITE setIsActive NOTIFY isActiveChanged)
    Q_PROPERTY(bool enablePrimaryAction READ enablePrimaryAction WRITE setEnablePrimaryAction NOTIFY enablePrimaryActionChanged)
    // The anchor's real visibility: its item and its window shown.
    Q_PROPERTY(bool onScreen READ onScreen WRITE setOnScreen NOTIFY onScreenChanged)
    Q_PROPERTY(bool onboardingCompleted READ onboardingCompleted NOTIFY onboardingCompletedChanged)
    // Active, onboarding completed and the controller presents this tip.
    Q_PROPERTY(bool bubbleShown READ bubbleShown NOTIFY bubbleShownChanged)
    // The bubble offers the tip's shortcut.
    Q_PROPERTY(bool showsPrimaryAction READ showsPrimaryAction NOTIFY showsPrimaryActionChanged)
public:
    explicit FeatureCoachTipAnchorModel(QObject* parent = nullptr);
    FeatureCoachTipAnchorModel(FeatureCoachTipController& controller, UserDefaults& defaults, QObject* parent = nullptr);
    ~FeatureCoachTipAnchorModel() override;

    QString tipId() const { return m_tipId; }
    void setTipId(const QString& tipId);
    bool isActive() const { return m_isActive; }
    void setIsActive(bool active);
    bool enablePrimaryAction() const { return m_enablePrimaryAction; }
    void setEnablePrimaryAction(bool enable);
    bool onScreen() const { return m_onScreen; }
    void setOnScreen(bool onScreen);
    bool onboardingCompleted() const { return m_onboardingCompleted.value(); }
    bool bubbleShown() const { return m_bubbleShown; }
    bool showsPrimaryAction() const;

    // The bubble's buttons; they act only while this anchor's tip is presented.
    Q_INVOKABLE void dismiss();
    Q_INVOKABLE void usePrimaryAction();
    // Where the bubble of a tip with a target stands (FeatureCoachTipPlacement).
    Q_INVOKABLE static qreal bubbleTop(qreal targetTop, qreal targetBottom, qreal bubbleHeight, qreal windowHeight, bool below);

    void classBegin() override;
    void componentComplete() override;

signals:
    void tipIdChanged();
    void isActiveChanged();
    void enablePrimaryActionChanged();
    void onScreenChanged();
    void onboardingCompletedChanged();
    void bubbleShownChanged();
    void showsPrimaryActionChanged();

private:
    void updateAppearance();
    void requestOrWithdraw();
    void onOnboardingChanged(bool completed);
    void updateBubble();

    FeatureCoachTipController& m_controller;
    UnifiedOnboardingCompletionFlag m_onboardingCompleted;
    QString m_tipId;
    std::optional<FeatureCoachTipID> m_tip;
    bool m_isActive = false;
    bool m_enablePrimaryAction = false;
    bool m_onScreen = false;
    bool m_complete = true;
    // The tip this anchor appeared with; none while it has not appeared.
    std::optional<FeatureCoachTipID> m_appeared;
    bool m_bubbleShown = false;
};
