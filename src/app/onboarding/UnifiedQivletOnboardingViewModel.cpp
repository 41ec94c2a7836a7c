/*
 * Holds one current step and one permission snapshot and derives from them what the QML frame
 * shows. Snapshots come in through setPermissionState, from a content model or a direct caller,
 * and grants turning complete may move the System Settings step on to try input. The user's moves
 * pass through moveToStep, which writes the store as well as the member, so a new object or
 * restart() finds the same place. finish() records two flags, removes the stored step and emits
 * `completed`; from then on m_finished blocks a second finish and the automatic advance until
 * restart() clears it.
 */
#include "app/onboarding/UnifiedQivletOnboardingViewModel.h"

#include "app/onboarding/ContentViewModel.h"
#include "app/onboarding/OnboardingStepContent.h"
#include "app/onboarding/QivletOnboardingPermissionKind.h"
#include "foundation/UserDefaults.h"
#include "navigation/UnifiedOnboardingStorage.h"

#include <algorithm>

namespace {

QString onboardingKey(const char* name) { return QString::fromLatin1(name); }

// None for a number outside 0 to 3; the three ...For methods below answer that with an empty list
// or map.
std::optional<QivletOnboardingStep> stepOf(int raw) { return QivletOnboardingSteps::fromRawValue(raw); }

}  // namespace

UnifiedQivletOnboardingViewModel::UnifiedQivletOnboardingViewModel(QObject* parent)
    : UnifiedQivletOnboardingViewModel(UserDefaults::standard(), parent)
{
}

// The store is kept by reference, so it must outlive this object. storedStep is static and reads
// the parameter, so it needs no member to be initialised before it.
UnifiedQivletOnboardingViewModel::UnifiedQivletOnboardingViewModel(UserDefaults& defaults, QObject* parent)
    : QObject(parent), m_defaults(defaults), m_step(storedStep(defaults))
{
    // rows and guide depend on both the step and the snapshot, and shownChanged is their
    // notification. Chained here, it follows either signal without a separate emit at each place
    // that changes one of them.
    connect(this, &UnifiedQivletOnboardingViewModel::stepChanged, this, &UnifiedQivletOnboardingViewModel::shownChanged);
    connect(this, &UnifiedQivletOnboardingViewModel::permissionStateChanged, this,
            &UnifiedQivletOnboardingViewModel::shownChanged);
}

QivletOnboardingStep UnifiedQivletOnboardingViewModel::storedStep(const UserDefaults& defaults)
{
    // An absent value counts as 0, welcome, and so does a number that is no step, such as 7. The
    // value stays 64 bits wide until it is checked: 4294967298 cut to an int would be 2 and pass
    // for a step.
    const qint64 raw = defaults.integer(onboardingKey(UnifiedOnboardingStorage::currentStepKey)).value_or(0);
    return QivletOnboardingSteps::fromRawValue(raw).value_or(QivletOnboardingStep::welcome);
}

// Passing the content already held changes nothing; passing null detaches and leaves the step and
// the last snapshot as they are.
void UnifiedQivletOnboardingViewModel::setContent(ContentViewModel* content)
{
    if (m_content == content)
        return;
    // The handles cut just these three connections. Left in place, the earlier content would still
    // push its changes in here and still be told of the finish.
    disconnect(m_contentState);
    disconnect(m_contentCompleted);
    disconnect(m_contentFinish);
    m_content = content;
    if (content) {
        m_actions = content->onboardingActions();
        // The lambdas read m_content instead of capturing the pointer; that holds because the
        // connections are cut before m_content changes.
        m_contentState = connect(content, &ContentViewModel::permissionStateChanged, this,
                                 [this] { setPermissionState(m_content->onboardingPermissionState()); });
        // Only the turn back to pending matters here; the turn to completed needs no answer.
        m_contentCompleted = connect(content, &ContentViewModel::onboardingCompletedChanged, this, [this] {
            if (!m_content->onboardingCompleted())
                restart();
        });
        m_contentFinish = connect(this, &UnifiedQivletOnboardingViewModel::completed, content,
                                  &ContentViewModel::completeOnboarding);
        // Asked once the connections stand and before the snapshot is read, so a result that is
        // there at once is in the snapshot and a later one arrives by signal.
        needMicrophoneIfShown();
        // This may already advance the step, so handlers of contentChanged see the step that
        // results.
        setPermissionState(content->onboardingPermissionState());
    } else {
        // With the actions cleared, requests from the panels do nothing, since each call first
        // tests its function.
        m_actions = {};
    }
    emit contentChanged();
}

// A content whose onboarding is completed is not asked, so attaching to it causes no microphone
// check.
void UnifiedQivletOnboardingViewModel::needMicrophoneIfShown()
{
    if (m_content && !m_content->onboardingCompleted())
        m_content->needMicrophoneState();
}

void UnifiedQivletOnboardingViewModel::restart()
{
    // Cleared before resumeProgressIfReady below, which returns at once while it is set.
    m_finished = false;
    // A new showing: the try-input box starts empty, as in a new view.
    setTryInputFieldText(QString());
    needMicrophoneIfShown();
    // After a finish the key is gone and this gives welcome. The member is set directly, not
    // through moveToStep, so that restarting writes nothing to the store.
    const QivletOnboardingStep step = storedStep(m_defaults);
    if (step != m_step) {
        m_step = step;
        emit stepChanged();
    }
    // setPermissionState advances only when the grants turn complete. If they were complete before
    // the restart, no such turn follows, so a stored System Settings step has to be checked here.
    resumeProgressIfReady();
}

void UnifiedQivletOnboardingViewModel::setPermissionState(const QivletOnboardingPermissionState& state)
{
    if (state == m_state)
        return;
    // Only the grants coming complete move the user on: a re-check that found the same
    // (its summary carries a new time) leaves them on the step they chose.
    const bool becameReady = state.settingsPermissionsGranted() && !m_state.settingsPermissionsGranted();
    // Must follow the comparison above: once m_state is overwritten, old and new are equal and
    // becameReady could never be true. The signal goes out before the advance, so its handlers
    // still see the old step.
    m_state = state;
    emit permissionStateChanged();
    if (becameReady)
        resumeProgressIfReady();
}

QString UnifiedQivletOnboardingViewModel::stepName() const
{
    // With no default case, compilers can warn when a new step is left out; the empty string after
    // the switch is for a value that is no enumerator.
    switch (m_step) {
    case QivletOnboardingStep::welcome:
        return QStringLiteral("welcome");
    case QivletOnboardingStep::dialogPermissions:
        return QStringLiteral("dialogPermissions");
    case QivletOnboardingStep::settingsPermissions:
        return QStringLiteral("settingsPermissions");
    case QivletOnboardingStep::tryInput:
        return QStringLiteral("tryInput");
    }
    return {};
}

QStringList UnifiedQivletOnboardingViewModel::stepLabels() const
{
    QStringList labels;
    // allCases is in raw-value order, so the label at index i belongs to the step with raw value
    // i.
    for (const QivletOnboardingStep step : QivletOnboardingSteps::allCases)
        labels.append(QivletOnboardingSteps::stepperLabel(step));
    return labels;
}

QString UnifiedQivletOnboardingViewModel::stepLabel() const { return QivletOnboardingSteps::stepperLabel(m_step); }

QString UnifiedQivletOnboardingViewModel::primaryTitle() const
{
    // The title has to agree with goForward, which finishes on try input and moves one step on
    // from the others.
    switch (m_step) {
    case QivletOnboardingStep::welcome:
        return QStringLiteral("开始设置");
    case QivletOnboardingStep::dialogPermissions:
    case QivletOnboardingStep::settingsPermissions:
        return QStringLiteral("下一步");
    case QivletOnboardingStep::tryInput:
        return QStringLiteral("进入工作台");
    }
    return {};
}

QVariantMap UnifiedQivletOnboardingViewModel::permissionStateMap() const
{
    // QML finds the fields by these strings, so a renamed key fails there at run time, not in the
    // build. The two check summaries are not in the map; they reach the screen through
    // recheckResult.
    const QivletOnboardingPermissionState& s = m_state;
    return {{QStringLiteral("bluetoothPermissionGranted"), s.bluetoothPermissionGranted},
            {QStringLiteral("bluetoothPoweredOn"), s.bluetoothPoweredOn},
            {QStringLiteral("inputMonitoringGranted"), s.inputMonitoringGranted},
            {QStringLiteral("accessibilityGranted"), s.accessibilityGranted},
            {QStringLiteral("microphoneGranted"), s.microphoneGranted},
            {QStringLiteral("speechRecognitionGranted"), s.speechRecognitionGranted},
            {QStringLiteral("siriEnabled"), s.siriEnabled},
            {QStringLiteral("dictationEnabled"), s.dictationEnabled},
            {QStringLiteral("voiceSummary"), s.voiceSummary},
            {QStringLiteral("speechSummary"), s.speechSummary},
            {QStringLiteral("isRecording"), s.isRecording},
            {QStringLiteral("transcriptPreview"), s.transcriptPreview},
            {QStringLiteral("lastCommittedText"), s.lastCommittedText},
            {QStringLiteral("speechStatusMessage"), s.speechStatusMessage}};
}

void UnifiedQivletOnboardingViewModel::setTryInputFieldText(const QString& text)
{
    // Stops the echo of a two-way binding: the text box writes its text, and the signal would
    // otherwise send the same text round again.
    if (m_tryInputFieldText == text)
        return;
    m_tryInputFieldText = text;
    emit tryInputFieldTextChanged();
}

QVariantList UnifiedQivletOnboardingViewModel::rowsFor(int step) const
{
    QVariantList rows;
    const auto shown = stepOf(step);
    if (!shown)
        return rows;
    // The kind goes out as its name, the form that requestPermission parses when the row's button
    // is pressed.
    for (const OnboardingStepContent::PermissionRow& row : OnboardingStepContent::rowsFor(*shown, m_state))
        rows.append(QVariantMap{{QStringLiteral("kind"), QivletOnboardingPermissionKinds::name(row.kind)},
                                {QStringLiteral("title"), row.title},
                                {QStringLiteral("detail"), row.detail},
                                {QStringLiteral("granted"), row.granted},
                                {QStringLiteral("actionTitle"), row.actionTitle.value_or(QString())},
                                {QStringLiteral("statusWord"), row.statusWord}});
    return rows;
}

QVariantMap UnifiedQivletOnboardingViewModel::guideFor(int step) const
{
    const auto shown = stepOf(step);
    if (!shown)
        return {};
    // The step may be one that is not on screen, but the snapshot is always the current one.
    const OnboardingStepContent::Guide guide = OnboardingStepContent::guideFor(*shown, m_state);
    QVariantList groups;
    for (const OnboardingStepContent::GuideGroup& group : guide.groups) {
        QVariantList items;
        for (const OnboardingStepContent::GuideItem& item : group.items)
            items.append(QVariantMap{{QStringLiteral("title"), item.title},
                                     {QStringLiteral("granted"), item.granted},
                                     {QStringLiteral("statusWord"), item.statusWord}});
        groups.append(QVariantMap{{QStringLiteral("groupLabel"), group.label},
                                  {QStringLiteral("isHighlighted"), group.highlighted},
                                  {QStringLiteral("items"), items}});
    }
    return {{QStringLiteral("heading"), guide.heading},
            {QStringLiteral("explanation"), guide.explanation},
            {QStringLiteral("groups"), groups},
            {QStringLiteral("statusHeading"), guide.statusHeading},
            {QStringLiteral("statusLines"), guide.statusLines}};
}

QVariantMap UnifiedQivletOnboardingViewModel::sectionHeaderFor(int step) const
{
    const auto shown = stepOf(step);
    // Empty for two reasons: the number is no step, or the step has no header. The snapshot plays
    // no part, which is why the property is notified by stepChanged alone.
    const auto header = shown ? OnboardingStepContent::sectionHeaderFor(*shown) : std::nullopt;
    if (!header)
        return {};
    return {{QStringLiteral("title"), header->title}, {QStringLiteral("detail"), header->detail}};
}

QVariantMap UnifiedQivletOnboardingViewModel::readiness() const
{
    const OnboardingStepContent::Readiness readiness = OnboardingStepContent::readiness(m_state);
    return {{QStringLiteral("dotColor"), OnboardingStepContent::dotColorName(readiness.dot)},
            {QStringLiteral("label"), readiness.label},
            {QStringLiteral("buttonTitle"), readiness.buttonTitle},
            {QStringLiteral("enabled"), readiness.buttonEnabled}};
}

QVariantMap UnifiedQivletOnboardingViewModel::welcome()
{
    QVariantList cards;
    for (const OnboardingStepContent::WelcomeCard& card : OnboardingStepContent::welcomeCards())
        cards.append(QVariantMap{{QStringLiteral("systemImage"), card.systemImage},
                                 {QStringLiteral("title"), card.title},
                                 {QStringLiteral("detail"), card.detail}});
    return {{QStringLiteral("heading"), OnboardingStepContent::welcomeHeading()},
            {QStringLiteral("subtitle"), OnboardingStepContent::welcomeSubtitle()},
            {QStringLiteral("cards"), cards}};
}

QString UnifiedQivletOnboardingViewModel::tryInputPlaceholder() { return OnboardingStepContent::tryInputPlaceholder(); }

QString UnifiedQivletOnboardingViewModel::recheckTitle() { return OnboardingStepContent::recheckTitle(); }

void UnifiedQivletOnboardingViewModel::moveToStep(QivletOnboardingStep step)
{
    // The store is written even when the step stays the same: requestPermission may have stored
    // try input while step 2 is on screen, and choosing step 2 again puts the store back to 2. The
    // signal comes last, so its handlers find member and store in agreement.
    const bool changed = step != m_step;
    m_step = step;
    m_defaults.setInteger(onboardingKey(UnifiedOnboardingStorage::currentStepKey), QivletOnboardingSteps::rawValue(step));
    if (changed)
        emit stepChanged();
}

void UnifiedQivletOnboardingViewModel::moveToStep(int step)
{
    if (const auto target = QivletOnboardingSteps::fromRawValue(step))
        moveToStep(*target);
}

void UnifiedQivletOnboardingViewModel::goForward()
{
    // Try input is handled first, so the sum is at most 3. Missing permissions do not hold the
    // user back.
    if (m_step == QivletOnboardingStep::tryInput)
        finish();
    else
        moveToStep(stepValue() + 1);
}

// From welcome, 0 - 1 is raised to 0, which stores welcome again and emits nothing.
void UnifiedQivletOnboardingViewModel::back() { moveToStep(std::max(stepValue() - 1, 0)); }

void UnifiedQivletOnboardingViewModel::finish()
{
    // Once per showing: the frame fades out after it, and a second press on the
    // way would record the flags again.
    if (m_finished)
        return;
    m_finished = true;
    // Read once, so the stored flags and the ones in the signal are the same.
    const bool microphone = m_state.microphoneGranted;
    const bool paste = m_state.pasteGranted();
    m_defaults.setBool(onboardingKey(UnifiedOnboardingStorage::micPreGrantedKey), microphone);
    m_defaults.setBool(onboardingKey(UnifiedOnboardingStorage::pastePreGrantedKey), paste);
    // With the step forgotten, the next showing starts at welcome. The store is complete before
    // `completed` goes out, so a receiver can already read the flags there.
    m_defaults.remove(onboardingKey(UnifiedOnboardingStorage::currentStepKey));
    emit completed(microphone, paste);
}

void UnifiedQivletOnboardingViewModel::resumeProgressIfReady()
{
    // The m_finished test matters while the frame fades out: a late grant would otherwise store
    // try input after finish() removed the key, and the next showing would begin there.
    if (m_finished || m_step != QivletOnboardingStep::settingsPermissions || !m_state.settingsPermissionsGranted())
        return;
    moveToStep(QivletOnboardingStep::tryInput);
}

void UnifiedQivletOnboardingViewModel::requestPermission(const QString& kind)
{
    const auto parsed = QivletOnboardingPermissionKinds::fromName(kind);
    if (!parsed)
        return;
    // Stored before the action runs, because the app may be restarted for this grant. m_step is
    // left alone: step 2 stays on screen while the store says 3, until the next moveToStep
    // overwrites it.
    if (*parsed == QivletOnboardingPermissionKind::inputMonitoring)
        m_defaults.setInteger(onboardingKey(UnifiedOnboardingStorage::currentStepKey),
                              QivletOnboardingSteps::rawValue(QivletOnboardingStep::tryInput));
    // The missing microphone's button is a check of its own: what it finds shows at once.
    if (*parsed == QivletOnboardingPermissionKind::microphone && !m_state.microphoneGranted)
        showRecheckResult();
    // Unset until a content or setActions supplies it; the stored step and the shown check result
    // above happen regardless.
    if (m_actions.requestPermission)
        m_actions.requestPermission(*parsed);
}

void UnifiedQivletOnboardingViewModel::recheckPermissions()
{
    // Shown before the check runs, so the summaries already known appear first and are replaced
    // when a new snapshot arrives.
    showRecheckResult();
    if (m_actions.recheckPermissions)
        m_actions.recheckPermissions();
}

void UnifiedQivletOnboardingViewModel::showRecheckResult()
{
    // Sets the flag and returns its old value, so only the first check emits. The snapshot has not
    // changed then, but permissionStateChanged is the signal that makes QML read recheckResult
    // again.
    if (std::exchange(m_rechecked, true))
        return;
    emit permissionStateChanged();
}

QString UnifiedQivletOnboardingViewModel::recheckResult() const
{
    if (!m_rechecked)
        return {};
    QStringList lines;
    // An empty summary is skipped, so one result alone gives one line with no blank line around
    // it.
    for (const QString& line : {m_state.relayCheckSummary, m_state.speechCheckSummary})
        if (!line.isEmpty())
            lines << line;
    return lines.join(QLatin1Char('\n'));
}

void UnifiedQivletOnboardingViewModel::toggleTryExperience()
{
    if (m_actions.toggleTryExperience)
        m_actions.toggleTryExperience();
}

qreal UnifiedQivletOnboardingViewModel::panelHeight(qreal height)
{
    // A height of 800 gives 684; 500 would give 384 and is raised to 420.
    return std::max(height - kChromeHeight, kMinimumPanelHeight);
}

qreal UnifiedQivletOnboardingViewModel::mainColumnWidth(qreal width)
{
    // A width of 1200 gives 576. From 980 up to about 1041 the fraction stays below 500, so the
    // minimum applies.
    return std::max(kMainColumnFraction * width, kMinimumMainColumnWidth);
}
