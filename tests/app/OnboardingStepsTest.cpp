/*
 * Checks what the onboarding steps show and how the model behind them stores and publishes the
 * current step. Most tests build a permission State, pass it to the OnboardingStepContent
 * functions and compare the returned rows, readiness, guide or headers, with no services or screen
 * involved. The last two tests use the view model over a settings file of their own: moving to a
 * step writes it to the store, and the rows and guide read by QML follow that step and the last
 * State set. Step numbers run from 0 for welcome to 3 for try-input.
 */
#include "app/onboarding/OnboardingStepContent.h"
#include "app/onboarding/UnifiedQivletOnboardingViewModel.h"
#include "foundation/LinuxWording.h"
#include "foundation/UserDefaults.h"
#include "navigation/UnifiedOnboardingStorage.h"
#include "support/TempHome.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Kind = QivletOnboardingPermissionKind;
using Step = QivletOnboardingStep;
using State = QivletOnboardingPermissionState;
using Dot = OnboardingStepContent::Readiness::Dot;
namespace Content = OnboardingStepContent;

// Filled by position, so this line depends on the order of State's members: a bool added or moved
// among them can shift the values and still compile. Tests start here and then change the flags
// they examine.
State allRowsGranted() { return {true, true, true, true, true, true, true, true, "relay", "speech", false, "", "", "speech", false, "", "", false}; }

// A step's rows as "title status-word button", one per row.
QStringList shownRows(const QList<Content::PermissionRow>& rows)
{
    QStringList lines;
    // A row without a button prints "-", so a granted microphone reads "麦克风 已开启 -". The
    // three-argument arg() replaces its markers in one pass, so a percent sign inside a title is
    // not expanded again.
    for (const Content::PermissionRow& row : rows)
        lines << QStringLiteral("%1 %2 %3").arg(row.title, row.statusWord, row.actionTitle.value_or("-"));
    return lines;
}

// Takes the expected text from the wording table, so these comparisons check which entry was
// chosen, not how it is phrased.
QString wording(LinuxWording::Text text) { return LinuxWording::text(text); }

}  // namespace

TEST(OnboardingSteps, BluetoothRowFollowsItsTwoFlags)
{
    struct Case {
        bool authorised, poweredOn;
        QString detail;
        bool granted;
    };
    // Granted needs both flags. With authorisation but no power, the row is still missing and its
    // detail changes from the authorisation text to the switched-off text.
    const Case cases[] = {
        {false, true, wording(LinuxWording::Text::onboardingBluetoothMissing), false},
        {true, true, "蓝牙可用，可以扫描并连接键盘。", true},
        {true, false, wording(LinuxWording::Text::onboardingBluetoothOff), false},
    };
    for (const Case& c : cases) {
        State state = allRowsGranted();
        state.bluetoothPermissionGranted = c.authorised;
        state.bluetoothPoweredOn = c.poweredOn;
        // Taking the first row also fixes the order: Bluetooth leads the dialog step.
        const Content::PermissionRow row = Content::rowsFor(Step::dialogPermissions, state).first();
        EXPECT_EQ(row.kind, Kind::bluetooth);
        EXPECT_EQ(row.title, "蓝牙");
        EXPECT_EQ(row.detail, c.detail);
        EXPECT_EQ(row.granted, c.granted);
        // A granted row must have no title at all; an optional holding an empty string would fail
        // here.
        EXPECT_EQ(row.actionTitle, c.granted ? std::nullopt : std::optional<QString>("再检查一次"));
    }
    // The enumerator's value serves as the index, so the entries must stay in the order of the
    // enum. The string is the documented wording, held next to the Linux text.
    EXPECT_EQ(LinuxWording::entries()[std::size_t(LinuxWording::Text::onboardingBluetoothOff)].documented,
              std::string("已授权，但系统蓝牙当前关闭，请在控制中心或系统设置中打开。"));
}

TEST(OnboardingSteps, EveryOtherRowShowsItsTextAndOffersItsButtonOnlyWhileMissing)
{
    struct Case {
        Step step;
        Kind kind;
        // A pointer to member lets one loop switch a different flag for each case.
        bool State::*flag;
        QString detail;
        QString detailWhileMissing;  // empty: the same
    };
    const Case cases[] = {
        // Without an audio input the row says so: there is no permission to give.
        {Step::dialogPermissions, Kind::microphone, &State::microphoneGranted, wording(LinuxWording::Text::onboardingMicrophone),
         "没有可用的麦克风：音频服务（PulseAudio 或 PipeWire）没有运行，或这台电脑没有接入麦克风。接好麦克风后再检查一次即可，无需授权。"},
        {Step::dialogPermissions, Kind::speechRecognition, &State::speechRecognitionGranted,
         wording(LinuxWording::Text::onboardingSpeechRecognition), {}},
        {Step::settingsPermissions, Kind::accessibility, &State::accessibilityGranted,
         wording(LinuxWording::Text::onboardingAccessibility), {}},
        {Step::settingsPermissions, Kind::inputMonitoring, &State::inputMonitoringGranted,
         wording(LinuxWording::Text::onboardingInputMonitoring), {}},
    };
    for (const Case& c : cases) {
        for (const bool granted : {true, false}) {
            State state = allRowsGranted();
            state.*c.flag = granted;
            const QList<Content::PermissionRow> rows = Content::rowsFor(c.step, state);
            // Found by kind, not by position, so this test does not depend on the order of rows
            // within a step.
            const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.kind == c.kind; });
            // Must stop the test here, since the lines below dereference the iterator and end()
            // may not be dereferenced.
            ASSERT_NE(row, rows.end());
            // The condition groups as (granted || no separate text). A missing microphone has its
            // own text and shows it; missing speech recognition has none, so it keeps the text it
            // shows when granted.
            EXPECT_EQ(row->detail, granted || c.detailWhileMissing.isEmpty() ? c.detail : c.detailWhileMissing);
            EXPECT_EQ(row->granted, granted);
            // Nothing is asked for in a dialog here: each missing row looks again.
            EXPECT_EQ(row->actionTitle, granted ? std::nullopt : std::optional<QString>("再检查一次")) << row->title.toStdString();
            // The other rows of the step are untouched by this flag.
            for (const Content::PermissionRow& other : rows)
                EXPECT_TRUE(other.kind == c.kind || other.granted) << other.title.toStdString();
        }
    }

    // A default State counts as everything missing and no settings available, which gives each row
    // its plain "look again" button.
    State none;
    EXPECT_EQ(shownRows(Content::rowsFor(Step::dialogPermissions, none)),
              (QStringList{"蓝牙 待开启 再检查一次", "麦克风 未检测到麦克风或音频服务 再检查一次", "语音转写 待开启 再检查一次"}));
    EXPECT_EQ(shownRows(Content::rowsFor(Step::settingsPermissions, none)),
              (QStringList{"按键注入 待开启 再检查一次", "键盘监听 待开启 再检查一次"}));
    // Where the desktop has the settings, missing Bluetooth and a missing microphone
    // open them: what the row's request then does.
    State settings;
    // These two flags change the button title alone: the status words stay as above, and speech
    // recognition keeps its button because neither flag concerns it.
    settings.soundSettingsAvailable = true;
    settings.bluetoothSettingsAvailable = true;
    EXPECT_EQ(shownRows(Content::rowsFor(Step::dialogPermissions, settings)),
              (QStringList{"蓝牙 待开启 打开蓝牙设置", "麦克风 未检测到麦克风或音频服务 打开声音设置", "语音转写 待开启 再检查一次"}));
    EXPECT_EQ(shownRows(Content::rowsFor(Step::dialogPermissions, allRowsGranted()))[1], "麦克风 已开启 -");
    // Siri and Dictation have no Linux counterpart: the siri and dictation flags are no rows.
    for (const Step step : QivletOnboardingSteps::allCases)
        for (const Content::PermissionRow& row : Content::rowsFor(step, none))
            EXPECT_FALSE(row.title.contains("Siri") || row.title.contains("听写")) << row.title.toStdString();
    // These two steps have no rows in either extreme: welcome is tried with everything missing,
    // try-input with everything granted.
    EXPECT_TRUE(Content::rowsFor(Step::welcome, none).isEmpty());
    EXPECT_TRUE(Content::rowsFor(Step::tryInput, allRowsGranted()).isEmpty());
}

TEST(OnboardingSteps, ReadinessPutsRecordingFirstAndEnablesTheButtonOnlyWithVoiceReady)
{
    struct Case {
        const char* what;
        bool recording, microphone, speech;
        Content::Readiness readiness;
    };
    // The dot and the title follow recording first, while the button needs microphone and speech
    // together. Recording with speech missing therefore shows a red dot and "结束并写入", but disabled.
    // When not recording, the missing parts are listed in one line, microphone before speech,
    // joined by "、".
    const Case cases[] = {
        {"recording, ready", true, true, true, {Dot::red, "录音中", "结束并写入", true}},
        {"recording, speech missing", true, true, false, {Dot::red, "录音中", "结束并写入", false}},
        {"recording, microphone missing", true, false, true, {Dot::red, "录音中", "结束并写入", false}},
        {"ready", false, true, true, {Dot::green, "语音已准备", "开始试说", true}},
        {"speech missing", false, true, false, {Dot::orange, "还不能试说：语音识别未就绪", "开始试说", false}},
        {"both missing", false, false, false, {Dot::orange, "还不能试说：没有可用的麦克风、语音识别未就绪", "开始试说", false}},
    };
    for (const Case& c : cases) {
        State state;
        state.isRecording = c.recording;
        state.microphoneGranted = c.microphone;
        state.speechRecognitionGranted = c.speech;
        EXPECT_EQ(Content::readiness(state), c.readiness) << c.what;
    }
    // Joining the three names checks them in one comparison; a wrong or swapped name changes the
    // joined string.
    EXPECT_EQ(Content::dotColorName(Dot::red) + Content::dotColorName(Dot::green) + Content::dotColorName(Dot::orange),
              "redgreenorange");
}

TEST(OnboardingSteps, TheGuideNamesTheStepsAimAndHighlightsItsGroup)
{
    struct Case {
        Step step;
        const char* heading;
        // Whether the first group (Bluetooth and voice) and the second (key permissions) are
        // highlighted. Welcome highlights neither, and try-input shares the second with the
        // settings step.
        bool first, second;
    };
    const Case cases[] = {
        {Step::welcome, "设置路线", false, false},
        {Step::dialogPermissions, "先确认蓝牙与语音就绪", true, false},
        {Step::settingsPermissions, "再确认按键权限", false, true},
        {Step::tryInput, "最后试一次真实输入", false, true},
    };
    for (const Case& c : cases) {
        const Content::Guide guide = Content::guideFor(c.step, allRowsGranted());
        EXPECT_EQ(guide.heading, c.heading);
        EXPECT_FALSE(guide.explanation.isEmpty());
        // Asserted rather than expected, because the next lines index both groups and would read
        // out of range if one were missing.
        ASSERT_EQ(guide.groups.size(), 2);
        EXPECT_EQ(guide.groups[0].highlighted, c.first) << c.heading;
        EXPECT_EQ(guide.groups[1].highlighted, c.second) << c.heading;
        // The guide carries both groups on every step, so the granted flags are checked across the
        // whole list and not just in the highlighted group.
        for (const Content::GuideGroup& group : guide.groups)
            for (const Content::GuideItem& item : group.items)
                EXPECT_TRUE(item.granted) << "all granted: " << item.title.toStdString();
    }
    EXPECT_EQ(Content::guideFor(Step::settingsPermissions, {}).explanation,
              wording(LinuxWording::Text::onboardingSettingsExplanation));

    // Authorised but switched off: the Bluetooth line is off; the lines keep the rows' order.
    State state = allRowsGranted();
    // The authorisation flag stays true, so the Bluetooth line goes off through the power flag
    // alone, by the same rule as its row.
    state.bluetoothPoweredOn = false;
    state.inputMonitoringGranted = false;
    state.voiceSummary = "relay line";
    state.speechSummary = "speech line";
    state.microphoneGranted = false;
    const Content::Guide guide = Content::guideFor(Step::welcome, state);
    using Items = QList<Content::GuideItem>;
    // Welcome highlights no group, hence the false after the title. The microphone line uses its
    // own missing text instead of "待开启", as its row does.
    EXPECT_EQ(guide.groups[0], (Content::GuideGroup{"蓝牙与语音", false,
                                                    Items{{"蓝牙", false, "待开启"},
                                                          {"麦克风", false, "未检测到麦克风或音频服务"},
                                                          {"语音转写", true, "已开启"}}}));
    EXPECT_EQ(guide.groups[1], (Content::GuideGroup{"按键权限", false,
                                                    Items{{"按键注入", true, "已开启"}, {"键盘监听", false, "待开启"}}}));
    EXPECT_EQ(guide.statusHeading, "当前状态");
    // The relay's summary comes before the speech summary.
    EXPECT_EQ(guide.statusLines, (QStringList{"relay line", "speech line"}));
}

TEST(OnboardingSteps, TheWelcomeCardsAndTheStepHeaders)
{
    EXPECT_EQ(Content::welcomeHeading(), "在这台电脑上设置 Qivlet");
    EXPECT_EQ(Content::welcomeSubtitle(), "完成键盘连接、后台语音键接管、本机语音转写和一次真实输入体验。");
    QStringList cards;
    // Folds each card into "symbol:title", so one comparison covers the number, order, symbol and
    // title of the cards.
    for (const Content::WelcomeCard& card : Content::welcomeCards())
        cards << card.systemImage + ":" + card.title;
    EXPECT_EQ(cards, (QStringList{"keyboard:连接与控制", "lock.shield:分步确认", "mic:体验输入"}));

    // Welcome has no header and returns an empty optional. The steps after it must return a value,
    // since the lines below dereference the result directly.
    EXPECT_FALSE(Content::sectionHeaderFor(Step::welcome));
    EXPECT_EQ(Content::sectionHeaderFor(Step::dialogPermissions)->title, "第一步：蓝牙与语音");
    EXPECT_EQ(Content::sectionHeaderFor(Step::settingsPermissions)->title, "第二步：按键权限");
    const auto tryInput = Content::sectionHeaderFor(Step::tryInput);
    EXPECT_EQ(tryInput->title, "第三步：体验输入");
    // The placeholder is the header's detail without its final full stop.
    EXPECT_EQ(Content::tryInputPlaceholder() + "。", tryInput->detail);
}

namespace {

// The order of the members matters: the store needs the home's path and the model needs the store.
// Destruction runs in reverse, so the model goes before the store it writes to.
struct StepsFrame {
    TempHome home;
    std::unique_ptr<UserDefaults> defaults{UserDefaults::atPath(home.file("defaults.json"))};
    UnifiedQivletOnboardingViewModel model{*defaults};

    // Reads the key from the store instead of asking the model, because the two differ on purpose
    // after an input-monitoring request.
    std::optional<qint64> stored() const { return defaults->integer(QString::fromLatin1(UnifiedOnboardingStorage::currentStepKey)); }
};

}  // namespace

// The input-monitoring row stores the try-input step first, so a restart resumes
// there; the screen stays on its step.
TEST(OnboardingSteps, InputMonitoringStoresTheResumeStepBeforeItsRequestOnce)
{
    StepsFrame f;
    f.model.moveToStep(Step::settingsPermissions);
    QList<std::pair<QString, std::optional<qint64>>> requests;
    // The callback records the stored step at the moment it runs, which makes the order visible:
    // storing after the request would record 2 for inputMonitoring instead of 3.
    f.model.setActions({[&](Kind kind) { requests.append({QivletOnboardingPermissionKinds::name(kind), f.stored()}); }, {}, {}});
    // Created after the move to the settings step, so that move is not counted and any signal
    // caused by the requests would be.
    QSignalSpy moved(&f.model, &UnifiedQivletOnboardingViewModel::stepChanged);

    f.model.requestPermission("accessibility");
    f.model.requestPermission("inputMonitoring");
    using Calls = QList<std::pair<QString, std::optional<qint64>>>;
    // Accessibility leaves the stored step at 2, the step on screen; input monitoring raises it to
    // 3.
    EXPECT_EQ(requests, (Calls{{"accessibility", 2}, {"inputMonitoring", 3}}));
    EXPECT_EQ(f.model.step(), Step::settingsPermissions);
    EXPECT_EQ(moved.count(), 0);

    // A later move overwrites it; an unknown kind stores nothing.
    f.model.moveToStep(Step::dialogPermissions);
    // The name matches no kind, so no action is called either: the store keeps the 1 written by
    // the move and the list stays at two requests.
    f.model.requestPermission("camera");
    EXPECT_EQ(f.stored(), 1);
    EXPECT_EQ(requests.size(), 2);
}

// What QML reads follows the step and the snapshot.
TEST(OnboardingSteps, TheModelShowsTheContentOfTheStepOnScreen)
{
    StepsFrame f;
    // Must exist before the first change, as the count at the end covers the move and the new
    // State together.
    QSignalSpy shownChanged(&f.model, &UnifiedQivletOnboardingViewModel::shownChanged);
    EXPECT_TRUE(f.model.rows().isEmpty());
    EXPECT_TRUE(f.model.sectionHeader().isEmpty());
    EXPECT_EQ(f.model.welcome().value("cards").toList().size(), 3);

    // No State has been set yet, so the model's default applies and Bluetooth shows as missing,
    // with a button.
    f.model.moveToStep(Step::dialogPermissions);
    const QVariantMap bluetooth = f.model.rows().first().toMap();
    EXPECT_EQ(bluetooth.value("kind").toString(), "bluetooth");
    EXPECT_EQ(bluetooth.value("actionTitle").toString(), "再检查一次");
    EXPECT_EQ(f.model.guide().value("groups").toList().first().toMap().value("isHighlighted").toBool(), true);

    State state = allRowsGranted();
    state.isRecording = true;
    f.model.setPermissionState(state);
    // The map turns an absent button title into an empty string, so QML can test for an empty
    // text.
    EXPECT_EQ(f.model.rows().first().toMap().value("actionTitle").toString(), "") << "granted: no button";
    EXPECT_EQ(f.model.readiness().value("dotColor").toString(), "red");
    EXPECT_EQ(f.model.readiness().value("buttonTitle").toString(), "结束并写入");
    // One signal for the move and one for setPermissionState; reading rows, guide or readiness
    // adds none.
    EXPECT_EQ(shownChanged.count(), 2);
    // Step numbers arrive as plain integers here, so values beyond either end of 0 to 3 must give
    // an empty result.
    EXPECT_TRUE(f.model.rowsFor(9).isEmpty());
    EXPECT_TRUE(f.model.guideFor(-1).isEmpty());
}
