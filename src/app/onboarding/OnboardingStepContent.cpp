/*
 * Turns a step and a permission snapshot into the strings and flags that the panels and the guide
 * display, building fresh values on each call. Rows and guide summaries both walk
 * Kinds::kinds(step) and ask the same Kinds functions, so a permission reads alike in both places.
 * Wording comes either from literals here or from the LinuxWording table. readiness() stands
 * apart: it looks at the recording flag and the two voice flags alone.
 */
#include "app/onboarding/OnboardingStepContent.h"

#include "foundation/LinuxWording.h"

#include <QStringList>

namespace OnboardingStepContent {

namespace {

using Step = QivletOnboardingStep;
using W = LinuxWording::Text;
namespace Kinds = QivletOnboardingPermissionKinds;

// Takes the step whose permissions are listed, which need not be the step on show; welcome and
// tryInput give an empty list.
QList<GuideItem> summaries(Step step, const QivletOnboardingPermissionState& state)
{
    QList<GuideItem> items;
    for (const QivletOnboardingPermissionKind kind : Kinds::kinds(step))
        items.append({Kinds::title(kind), Kinds::isGranted(kind, state), Kinds::statusWord(kind, state)});
    return items;
}

}  // namespace

QList<PermissionRow> rowsFor(Step step, const QivletOnboardingPermissionState& state)
{
    QList<PermissionRow> rows;
    // The values must follow the order of PermissionRow's fields, as this is aggregate
    // initialisation: title and detail are both strings, so swapping them would still compile.
    for (const QivletOnboardingPermissionKind kind : Kinds::kinds(step))
        rows.append({kind, Kinds::title(kind), Kinds::detail(kind, state), Kinds::isGranted(kind, state),
                     Kinds::actionTitle(kind, state), Kinds::statusWord(kind, state)});
    return rows;
}

Readiness readiness(const QivletOnboardingPermissionState& state)
{
    const bool voiceReady = state.microphoneGranted && state.speechRecognitionGranted;
    Readiness readiness;
    if (state.isRecording) {
        readiness.dot = Readiness::Dot::red;
        readiness.label = QStringLiteral("录音中");
    } else if (voiceReady) {
        readiness.dot = Readiness::Dot::green;
        readiness.label = QStringLiteral("语音已准备");
    } else {
        // What is missing, by its name: the desktop has no permission to give for either.
        QStringList missing;
        // At least one of the two flags is false here, so the list is never empty. With both false
        // the label becomes "还不能试说：没有可用的麦克风、语音识别未就绪".
        if (!state.microphoneGranted)
            missing << QStringLiteral("没有可用的麦克风");
        if (!state.speechRecognitionGranted)
            missing << QStringLiteral("语音识别未就绪");
        readiness.dot = Readiness::Dot::orange;
        readiness.label = QStringLiteral("还不能试说：") + missing.join(QStringLiteral("、"));
    }
    readiness.buttonTitle = state.isRecording ? QStringLiteral("结束并写入") : QStringLiteral("开始试说");
    readiness.buttonEnabled = voiceReady;
    return readiness;
}

QString dotColorName(Readiness::Dot dot)
{
    switch (dot) {
    case Readiness::Dot::red:
        return QStringLiteral("red");
    case Readiness::Dot::green:
        return QStringLiteral("green");
    case Readiness::Dot::orange:
        return QStringLiteral("orange");
    }
    // Reached just for a value outside the enumerators; with no default case, a compiler can warn
    // when a new dot colour is left out of the switch.
    return {};
}

Guide guideFor(Step step, const QivletOnboardingPermissionState& state)
{
    Guide guide;
    switch (step) {
    case Step::welcome:
        guide.heading = QStringLiteral("设置路线");
        guide.explanation = LinuxWording::text(W::onboardingRouteExplanation);
        break;
    case Step::dialogPermissions:
        guide.heading = LinuxWording::text(W::onboardingDialogHeading);
        guide.explanation = LinuxWording::text(W::onboardingDialogExplanation);
        break;
    case Step::settingsPermissions:
        guide.heading = LinuxWording::text(W::onboardingSettingsHeading);
        guide.explanation = LinuxWording::text(W::onboardingSettingsExplanation);
        break;
    case Step::tryInput:
        guide.heading = QStringLiteral("最后试一次真实输入");
        guide.explanation = LinuxWording::text(W::onboardingTryInputExplanation);
        break;
    }
    // Both groups are listed on every step with their own permissions; just the highlight depends
    // on the step. On tryInput the second group stays highlighted, and on welcome neither is.
    guide.groups = {
        {LinuxWording::text(W::onboardingDialogStep), step == Step::dialogPermissions, summaries(Step::dialogPermissions, state)},
        {LinuxWording::text(W::onboardingSettingsGroup), step == Step::settingsPermissions || step == Step::tryInput,
         summaries(Step::settingsPermissions, state)},
    };
    guide.statusHeading = QStringLiteral("当前状态");
    guide.statusLines = {state.voiceSummary, state.speechSummary};
    return guide;
}

std::optional<SectionHeader> sectionHeaderFor(Step step)
{
    switch (step) {
    // Leaves the switch for the nullopt at the end, so a caller must check before reading the
    // header.
    case Step::welcome:
        break;
    case Step::dialogPermissions:
        return SectionHeader{LinuxWording::text(W::onboardingDialogSectionTitle),
                             LinuxWording::text(W::onboardingDialogSectionSubtitle)};
    case Step::settingsPermissions:
        return SectionHeader{LinuxWording::text(W::onboardingSettingsSectionTitle),
                             LinuxWording::text(W::onboardingSettingsSectionSubtitle)};
    case Step::tryInput:
        return SectionHeader{QStringLiteral("第三步：体验输入"),
                             QStringLiteral("请蓝牙连接小键盘后，将光标放在这里，按下麦克风键开始说话。")};
    }
    return std::nullopt;
}

QString welcomeHeading() { return LinuxWording::text(W::onboardingWelcomeHeading); }

QString welcomeSubtitle() { return LinuxWording::text(W::onboardingWelcomeSubtitle); }

QList<WelcomeCard> welcomeCards()
{
    // The first string of each card is a symbol name, which OnboardingFirstFrameTexts passes to
    // the glyph lookup rather than listing as text.
    return {
        {QStringLiteral("keyboard"), QStringLiteral("连接与控制"),
         QStringLiteral("开启蓝牙后，Qivlet Studio 会接管出厂语音键并同步当前 Mode。")},
        {QStringLiteral("lock.shield"), LinuxWording::text(W::onboardingWelcomeStagedTitle),
         LinuxWording::text(W::onboardingWelcomeStagedCard)},
        {QStringLiteral("mic"), QStringLiteral("体验输入"),
         QStringLiteral("最后可以直接口述一句话，确认识别和写入链路都已准备好。")},
    };
}

// The same sentence as the tryInput section's detail, without its closing full stop; a change of
// wording belongs in both.
QString tryInputPlaceholder() { return QStringLiteral("请蓝牙连接小键盘后，将光标放在这里，按下麦克风键开始说话"); }

QString recheckTitle() { return QStringLiteral("重新检查"); }

}  // namespace OnboardingStepContent
