#pragma once

#include "app/onboarding/ContentViewModel.h"
#include "app/onboarding/QivletOnboardingActions.h"
#include "app/onboarding/QivletOnboardingPermissionState.h"
#include "app/onboarding/QivletOnboardingStep.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class UserDefaults;

// The first-run onboarding's frame: the step on screen, stored at every change and
// resumed from the store, the ways between the steps (stepper, Back, the primary
// button, Skip), the automatic advance out of the System Settings step and the
// finish. It never reaches a service: it shows the permission snapshot it is given,
// calls the actions it is given and reports its end only through `completed`.
// Given a content model, it takes both from there and reports to it. GUI thread only.
class UnifiedQivletOnboardingViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ContentViewModel* content READ content WRITE setContent NOTIFY contentChanged)
    // The step's raw value: welcome 0, dialog permissions 1, System Settings 2, try input 3.
    Q_PROPERTY(int step READ stepValue NOTIFY stepChanged)
    // "welcome", "dialogPermissions", "settingsPermissions", "tryInput".
    Q_PROPERTY(QString stepName READ stepName NOTIFY stepChanged)
    // The stepper's labels in step order.
    Q_PROPERTY(QStringList stepLabels READ stepLabels CONSTANT)
    Q_PROPERTY(QString stepLabel READ stepLabel NOTIFY stepChanged)
    Q_PROPERTY(bool showsBack READ showsBack NOTIFY stepChanged)
    Q_PROPERTY(QString primaryTitle READ primaryTitle NOTIFY stepChanged)
    Q_PROPERTY(QString backTitle READ backTitle CONSTANT)
    Q_PROPERTY(QString skipTitle READ skipTitle CONSTANT)
    // The snapshot's fourteen fields by name ("bluetoothPermissionGranted", …, "speechStatusMessage").
    Q_PROPERTY(QVariantMap permissionState READ permissionStateMap NOTIFY permissionStateChanged)
    // The try-input step's text box.
    Q_PROPERTY(QString tryInputFieldText READ tryInputFieldText WRITE setTryInputFieldText NOTIFY tryInputFieldTextChanged)
    // What the step on screen shows, by the snapshot: rowsFor, guideFor and
    // sectionHeaderFor of the step, and the try-input step's readiness.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY shownChanged)
    Q_PROPERTY(QVariantMap guide READ guide NOTIFY shownChanged)
    Q_PROPERTY(QVariantMap sectionHeader READ sectionHeader NOTIFY stepChanged)
    Q_PROPERTY(QVariantMap readiness READ readiness NOTIFY permissionStateChanged)
    // {heading, subtitle, cards: [{systemImage, title, detail}]}.
    Q_PROPERTY(QVariantMap welcome READ welcome CONSTANT)
    Q_PROPERTY(QString tryInputPlaceholder READ tryInputPlaceholder CONSTANT)
    Q_PROPERTY(QString recheckTitle READ recheckTitle CONSTANT)
    // What the last re-check (or the microphone's own check) found, under the
    // re-check button; empty until one was pressed.
    Q_PROPERTY(QString recheckResult READ recheckResult NOTIFY permissionStateChanged)

public:
    static constexpr qreal kCompactBelowWidth = 980;
    static constexpr qreal kChromeHeight = 116;
    static constexpr qreal kMinimumPanelHeight = 420;
    static constexpr qreal kMainColumnFraction = 0.48;
    static constexpr qreal kMinimumMainColumnWidth = 500;

    // On the standard store.
    explicit UnifiedQivletOnboardingViewModel(QObject* parent = nullptr);
    explicit UnifiedQivletOnboardingViewModel(UserDefaults& defaults, QObject* parent = nullptr);

    ContentViewModel* content() const { return m_content; }
    // Takes the content's snapshot and actions, follows its snapshot, reports the
    // finish to it and starts afresh from the store whenever its onboarding turns
    // pending again (a replay while this frame still fades out).
    void setContent(ContentViewModel* content);

    void setPermissionState(const QivletOnboardingPermissionState& state);
    const QivletOnboardingPermissionState& permissionState() const { return m_state; }
    void setActions(QivletOnboardingActions actions) { m_actions = std::move(actions); }

    QivletOnboardingStep step() const { return m_step; }
    int stepValue() const { return QivletOnboardingSteps::rawValue(m_step); }
    QString stepName() const;
    QStringList stepLabels() const;
    QString stepLabel() const;
    bool showsBack() const { return m_step != QivletOnboardingStep::welcome; }
    QString primaryTitle() const;
    static QString backTitle() { return QStringLiteral("上一步"); }
    static QString skipTitle() { return QStringLiteral("跳过"); }
    QVariantMap permissionStateMap() const;
    QString tryInputFieldText() const { return m_tryInputFieldText; }
    void setTryInputFieldText(const QString& text);

    // A permission step's rows: [{kind, title, detail, granted, actionTitle,
    // statusWord}], the action title empty for none; [] on the other steps.
    Q_INVOKABLE QVariantList rowsFor(int step) const;
    // {heading, explanation, groups: [{groupLabel, isHighlighted, items: [{title, granted, statusWord}]}],
    //  statusHeading, statusLines: [the relay's, the speech service's]}.
    Q_INVOKABLE QVariantMap guideFor(int step) const;
    // {title, detail}; empty on welcome.
    Q_INVOKABLE QVariantMap sectionHeaderFor(int step) const;
    QVariantList rows() const { return rowsFor(stepValue()); }
    QVariantMap guide() const { return guideFor(stepValue()); }
    QVariantMap sectionHeader() const { return sectionHeaderFor(stepValue()); }
    // {dotColor ("red", "green", "orange"), label, buttonTitle, enabled}.
    QVariantMap readiness() const;
    static QVariantMap welcome();
    static QString tryInputPlaceholder();
    static QString recheckTitle();
    QString recheckResult() const;

    // Shows the step and stores it. Raw values outside 0...3 are ignored.
    void moveToStep(QivletOnboardingStep step);
    Q_INVOKABLE void moveToStep(int step);
    // The next step; on try input, the finish.
    Q_INVOKABLE void goForward();
    // The previous step; welcome stays.
    Q_INVOKABLE void back();
    // Records the microphone and paste flags, forgets the stored step and reports
    // `completed` once.
    Q_INVOKABLE void finish();
    // On the System Settings step with its four permissions granted: to try input.
    Q_INVOKABLE void resumeProgressIfReady();

    // The actions, for the step panels; an unknown kind is ignored. Input
    // monitoring first stores the try-input step to resume on after the restart
    // it usually needs; the step on screen stays.
    Q_INVOKABLE void requestPermission(const QString& kind);
    Q_INVOKABLE void recheckPermissions();
    Q_INVOKABLE void toggleTryExperience();

    // The layout by the content's size: stacked below 980 wide, else two columns at
    // least max(H − 116, 420) tall whose main column is max(0.48 W, 500) wide.
    Q_INVOKABLE static bool isCompact(qreal width) { return width < kCompactBelowWidth; }
    Q_INVOKABLE static qreal panelHeight(qreal height);
    Q_INVOKABLE static qreal mainColumnWidth(qreal width);

signals:
    void contentChanged();
    void stepChanged();
    void permissionStateChanged();
    void tryInputFieldTextChanged();
    void shownChanged();
    // Whether the microphone was granted, and input monitoring and accessibility both.
    void completed(bool microphoneGranted, bool pasteGranted);

private:
    // Every step shows the microphone's state (the guide beside it names it).
    void needMicrophoneIfShown();
    void showRecheckResult();
    void restart();
    static QivletOnboardingStep storedStep(const UserDefaults& defaults);

    UserDefaults& m_defaults;
    QPointer<ContentViewModel> m_content;
    QMetaObject::Connection m_contentState;
    QMetaObject::Connection m_contentCompleted;
    QMetaObject::Connection m_contentFinish;
    QivletOnboardingPermissionState m_state;
    QivletOnboardingActions m_actions;
    QivletOnboardingStep m_step;
    QString m_tryInputFieldText;
    bool m_rechecked = false;
    bool m_finished = false;
};
