/*
 * Tests the permission diagnostics sheet at two levels: its model against fake permission
 * services, a fake settings opener and a scheduler moved by hand, and the sheet as drawn inside
 * the studio view. The model reads the relay, speech and clean-up services and takes the selected
 * mode's voice preset from the studio. The studio's showsDiagnostics flag opens the sheet, and
 * closing the sheet has to clear that flag. One test also compares the badges with the list on the
 * help centre's diagnostics page.
 */
#include "PermissionServicesFixture.h"
#include "StudioViewFixture.h"
#include "app/diagnostics/QivletDiagnosticsSheetModel.h"
#include "app/diagnostics/SystemSettingsLinks.h"
#include "support/QuickScene.h"
#include "voice/QivTypeTextOptimizer.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <optional>

using namespace std::chrono_literals;

namespace {

using P = PermissionServicesFixture::Permission;

// Builds the sheet's model on the fixture's fake services and gives it the standalone studio made
// by the base class. Tests of the model alone need no scene; those of the drawn sheet call
// showView and then openSheet.
class DiagnosticsSheetTest : public StudioViewFixture {
protected:
    void SetUp() override
    {
        makeStudio(QivletStudioPresentation::standalone);
        model = std::make_unique<QivletDiagnosticsSheetModel>(voice.relay, voice.speech, *voice.textOptimizer,
                                                              voice.opener, voice.scheduler);
        model->setStudio(studio.get());
    }
    void TearDown() override
    {
        // From user to used: the page that reads the model, then the model that points at the
        // studio, then the base class with the rest.
        scene.clear();
        model.reset();
        StudioViewFixture::TearDown();
    }

    void setVoicePreset(std::optional<VoicePreset> preset, QivletModeSlot slot = QivletModeSlot::mode0)
    {
        // The drafts are held here as values, so the change is made on the innermost one and
        // written back outwards: key into mode, mode into draft, draft into studio. Without one of
        // these steps the studio would keep the old preset. An empty preset clears the key's
        // choice.
        QivletStudioDraft draft = studio->studioDraft();
        QivletModeDraft mode = draft.draft(slot);
        QivletKeyDraft key = mode.key(QivletKeyRole::voice);
        key.voicePreset = preset;
        mode.updateKey(key);
        draft.updateMode(mode);
        studio->setStudioDraft(draft);
    }

    // The studio view; its diagnostics sheet is made when first wanted.
    void showView()
    {
        // The QML text below binds to testStudio, so the name must be known before the load.
        scene.engine().rootContext()->setContextProperty(QStringLiteral("testStudio"), studio.get());
        QString error;
        ASSERT_TRUE(scene.load("import QtQuick\nimport QivletConfig\n"
                               "QivletStudioView { width: 1180; height: 680; studio: testStudio }\n",
                               QSize(1180, 680), &error))
            << qPrintable(error);
        settle();
    }
    // The studio asks for the sheet, which then reads this test's model.
    void openSheet()
    {
        studio->setShowsDiagnostics(true);
        settle();
        // The sheet exists only once the flag has been set and the view has settled, so the model
        // cannot be put in earlier. The second settle lets the bindings read the new one.
        ASSERT_TRUE(sheet());
        sheet()->setProperty("model", QVariant::fromValue<QObject*>(model.get()));
        settle();
    }
    // Null until the view has built the sheet, which isOpen treats as closed.
    QObject* sheet() { return scene.root()->findChild<QObject*>(QStringLiteral("diagnosticsSheet")); }
    // A popup reports opened only after its entering transition, and stays visible while it
    // leaves. Testing both makes the sheet count as open during either one, so a false result
    // means it is fully gone.
    bool isOpen() { return sheet() && (sheet()->property("opened").toBool() || sheet()->property("visible").toBool()); }

    PermissionServicesFixture voice;
    std::unique_ptr<QivletDiagnosticsSheetModel> model;
};

}  // namespace

// The sheet shows the microphone: a microphone the launch's read left out is read as
// the studio shows the sheet.
TEST_F(DiagnosticsSheetTest, ShowingTheSheetReadsAMicrophoneTheLaunchLeftUnread)
{
    // Everything is granted, yet the microphone was not looked at: the unread state differs from a
    // refused one.
    voice.microphone.loaded = false;
    voice.grantAllBut({});
    ASSERT_TRUE(voice.speech.isMicrophoneLeftUnread());
    studio->setShowsDiagnostics(true);
    // No events are processed in between, so the reading has to happen within the call that sets
    // the flag.
    EXPECT_FALSE(voice.speech.isMicrophoneLeftUnread());
    EXPECT_TRUE(voice.speech.microphoneGranted());
}

TEST_F(DiagnosticsSheetTest, TheRelayGroupOfOutsideVoiceAppsOnlyForTheTypelessPresetItself)
{
    // The native preset and no preset at all are as far from the group as the other outside voice
    // apps are.
    const std::pair<std::optional<VoicePreset>, bool> cases[] = {
        {VoicePreset::typeless, true}, {VoicePreset::wechat, false},     {VoicePreset::doubao, false},
        {std::nullopt, false},         {VoicePreset::macOSNative, false},
    };
    for (const auto& [preset, shown] : cases) {
        setVoicePreset(preset);
        EXPECT_EQ(model->showsFnGroup(), shown) << (preset ? qPrintable(VoicePresets::rawValue(*preset)) : "none");
    }
    // It follows the selected mode.
    setVoicePreset(VoicePreset::typeless, QivletModeSlot::mode2);
    // Two modes with opposite presets, so from here on the answer can change only through the
    // selection.
    setVoicePreset(VoicePreset::wechat, QivletModeSlot::mode0);
    studio->setSelectedModeValue(2);
    EXPECT_TRUE(model->showsFnGroup());
    studio->setSelectedModeValue(0);
    EXPECT_FALSE(model->showsFnGroup());
}

TEST_F(DiagnosticsSheetTest, NativePermissionsReadyOnlyWithAllFourAndTheDotsFollowTheServices)
{
    // The dot and the readiness are separate answers. Without Siri or Dictation the permissions
    // are not ready, yet the dot stays green, as it looks at the microphone and speech
    // recognition.
    struct Case {
        QList<P> missing;
        bool ready;
        const char* speechDot;
    };
    const Case cases[] = {
        {{}, true, "green"},
        {{P::microphone}, false, "orange"},
        {{P::speechRecognition}, false, "orange"},
        {{P::siri}, false, "green"},
        {{P::dictation}, false, "green"},
    };
    for (const Case& c : cases) {
        voice.grantAllBut(c.missing);
        const QString what = c.missing.isEmpty() ? QStringLiteral("all granted") : QString::number(int(c.missing.first()));
        EXPECT_EQ(model->nativeSpeechPermissionsReady(), c.ready) << qPrintable(what);
        EXPECT_EQ(model->speechDot(), QLatin1String(c.speechDot)) << qPrintable(what);
        EXPECT_EQ(model->speechStateText(), QStringLiteral("等待触发"));
        EXPECT_EQ(model->recordButtonTitle(), QStringLiteral("开始录音"));
    }
    // Linux has no Siri or Dictation switch to read: no badge for them, whatever the flags.
    QVariantList expected;
    // The order matters: the microphone is entry 0 and speech recognition entry 1, and the lines
    // below replace them by index.
    for (const char* title : {"麦克风", "语音转写"})
        expected << QVariantMap{{"title", QString::fromUtf8(title)}, {"granted", true}};
    EXPECT_EQ(model->speechBadges(), expected);
    voice.grantAllBut({P::speechRecognition});
    // The maps are compared whole, so this also says that a refused speech recognition carries no
    // statusWord, while a missing microphone does.
    expected[1] = QVariantMap{{"title", QStringLiteral("语音转写")}, {"granted", false}};
    EXPECT_EQ(model->speechBadges(), expected);
    // No audio input: the microphone's badge says so.
    voice.grantAllBut({P::microphone});
    expected[0] = QVariantMap{{"title", QStringLiteral("麦克风")}, {"granted", false}, {"statusWord", QStringLiteral("未检测到麦克风或音频服务")}};
    expected[1] = QVariantMap{{"title", QStringLiteral("语音转写")}, {"granted", true}};
    EXPECT_EQ(model->speechBadges(), expected);

    // The relay listens once both of its permissions are there.
    voice.grantAllBut({P::accessibility});
    // One missing permission is enough to stop the listening, and the second badge is the one that
    // shows it.
    EXPECT_EQ(model->relayDot(), QStringLiteral("orange"));
    EXPECT_EQ(model->relayStateText(), QStringLiteral("未在后台监听"));
    EXPECT_FALSE(model->relayBadges()[1].toMap()[QStringLiteral("granted")].toBool());
    voice.grantAllBut({});
    EXPECT_EQ(model->relayDot(), QStringLiteral("green"));
    EXPECT_EQ(model->relayStateText(), QStringLiteral("后台监听中"));
    EXPECT_EQ(model->relayStatusMessage(), voice.relay.statusMessage());
    EXPECT_EQ(model->relayPermissionSummary(), voice.relay.lastPermissionCheckSummary());

    // Recording outweighs the permissions.
    voice.speech.setRecording(true);
    EXPECT_EQ(model->speechDot(), QStringLiteral("red"));
    EXPECT_EQ(model->speechStateText(), QStringLiteral("录音转写中"));
    EXPECT_EQ(model->testRecordingTitle(), QStringLiteral("录音中"));
    EXPECT_EQ(model->recordButtonTitle(), QStringLiteral("结束并写入"));
    voice.speech.setRecording(false);
    EXPECT_EQ(model->testRecordingTitle(), QStringLiteral("转写测试"));
}

// The help centre's diagnostics page lists what the sheet shows: one item for each of
// its badges, and no item the sheet does not have.
TEST_F(DiagnosticsSheetTest, TheHelpPagesListIsTheSheetsBadges)
{
    // Taken from the model and not written out here, so a badge added to the sheet fails this test
    // until the help page names it.
    QStringList badges;
    for (const QVariant& badge : model->relayBadges() + model->speechBadges())
        badges << badge.toMap().value(QStringLiteral("title")).toString();
    QuickScene page;
    QString error;
    ASSERT_TRUE(page.load("import QtQuick\nimport QivletConfig\nDiagnosticsTopicView { width: 600 }\n", QSize(600, 800), &error))
        << qPrintable(error);
    QString list;
    // The section is recognised by its title among the page's direct children. If it is not there,
    // list stays empty and the comparison below fails.
    for (QQuickItem* section : page.root()->childItems())
        if (section->property("title").toString() == QStringLiteral("权限清单"))
            list = section->property("text").toString();
    // Captures the name between the bullet and the full-width colon, so a line starting "• 麦克风："
    // gives 麦克风. The multiline option lets the anchor match at the start of each line and not just
    // at the start of the text.
    static const QRegularExpression item(QStringLiteral("^• ([^：]+)："), QRegularExpression::MultilineOption);
    QStringList items;
    for (const QRegularExpressionMatch& match : item.globalMatch(list))
        items << match.captured(1);
    // Sets leave the order free but swallow repeats, so the sizes are compared as well: an item
    // listed twice would pass here and fail on the next line.
    EXPECT_EQ(QSet<QString>(items.cbegin(), items.cend()), QSet<QString>(badges.cbegin(), badges.cend())) << qPrintable(list);
    EXPECT_EQ(items.size(), badges.size()) << qPrintable(list);
}

TEST_F(DiagnosticsSheetTest, TheTestRecordingLineShowsTheLiveTranscriptElseTheLastWrittenText)
{
    const struct {
        const char* preview;
        const char* committed;
        const char* line;
    } cases[] = {
        {"你好", "早些时候", "你好"},
        {"", "早些时候", "最近写入：早些时候"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        voice.speech.setTranscriptPreview(QString::fromUtf8(c.preview));
        voice.speech.setLastCommittedText(QString::fromUtf8(c.committed));
        EXPECT_EQ(model->testRecordingLine(), QString::fromUtf8(c.line)) << c.line;
    }
}

TEST_F(DiagnosticsSheetTest, EachControlActsOnItsServiceOnce)
{
    voice.grantAllBut({P::microphone});
    // The panes the fake opener agrees to open; a request for another one is recorded in calls but
    // does not reach opened.
    voice.opener.accepted = {QString::fromLatin1(SystemSettingsLinks::microphone),
                             QString::fromLatin1(SystemSettingsLinks::siri)};

    // Request again: the panes open 0.45 s later, on the flags read then.
    model->requestPermissionsAgain();
    EXPECT_TRUE(voice.opener.calls.isEmpty());
    // 449 ms is one short of the delay and must do nothing; the next millisecond makes 450 and
    // runs the step.
    voice.scheduler.advance(449ms);
    EXPECT_TRUE(voice.opener.calls.isEmpty());
    voice.scheduler.advance(1ms);
    // Siri's pane would have been accepted as well, but just the microphone is missing, so just
    // its pane opens.
    EXPECT_EQ(voice.opener.opened, QStringList{QString::fromLatin1(SystemSettingsLinks::microphone)});

    // The general list: Bluetooth is refused here, the microphone opens next.
    voice.opener.calls.clear();
    voice.opener.opened.clear();
    model->openSystemSettings();
    // Bluetooth is not in the accepted list, so the search goes on; it ends at the microphone, the
    // first pane that opens.
    EXPECT_EQ(voice.opener.calls, (QStringList{QString::fromLatin1(SystemSettingsLinks::bluetooth),
                                               QString::fromLatin1(SystemSettingsLinks::microphone)}));

    // The two re-checks first say they are checking.
    model->recheckRelayPermissions();
    QCoreApplication::processEvents();
    EXPECT_EQ(model->relayPermissionSummary(), QStringLiteral("正在检查系统权限…"));
    model->recheckSpeechPermissions();
    EXPECT_EQ(model->speechPermissionSummary(), QStringLiteral("正在检查麦克风与语音转写权限…"));
    // Lets the delayed steps of the re-checks that fall within three seconds run before the
    // permissions change again.
    voice.scheduler.advance(3s);

    voice.grantAllBut({});
    model->toggleRecording();
    EXPECT_TRUE(voice.speech.isRecording());
    model->toggleRecording();
    EXPECT_FALSE(voice.speech.isRecording());

    // The simulation of the selected mode's key publishes its hint.
    EXPECT_FALSE(model->hasSimulateHint());
    model->simulateVoiceKeyTap();
    QCoreApplication::processEvents();
    EXPECT_TRUE(model->hasSimulateHint());
    EXPECT_EQ(model->simulateHint(), voice.relay.lastInspectorSimulateHint());

    // The clean-up switch and its reload.
    model->setCleanupEnabled(true);
    // Asked of the service as well as of the model, to show that the switch reaches the optimizer
    // itself.
    EXPECT_TRUE(voice.textOptimizer->isEnabled());
    EXPECT_TRUE(model->cleanupEnabled());
    model->setCleanupEnabled(false);
    EXPECT_FALSE(model->cleanupEnabled());
    // The switch above has stored its state in this file. The test now edits it from outside,
    // changing one key and keeping the others.
    QFile config(voice.home.file(QStringLiteral("typeless_config.json")));
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    QJsonObject stored = QJsonDocument::fromJson(config.readAll()).object();
    config.close();
    stored[QStringLiteral("typeless_enabled")] = true;
    ASSERT_TRUE(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
    config.write(QJsonDocument(stored).toJson());
    config.close();
    // The edit on disk goes unnoticed until reload reads the file again.
    EXPECT_FALSE(model->cleanupEnabled());
    model->reload();
    EXPECT_TRUE(model->cleanupEnabled());
    EXPECT_EQ(model->cleanupStatusMessage(), voice.textOptimizer->statusMessage());
    EXPECT_EQ(model->cleanupQuotaSummary(), voice.textOptimizer->lastQuotaSummary());

    studio->setShowsDiagnostics(true);
    model->close();
    EXPECT_FALSE(studio->showsDiagnostics());
}

// On a desktop without a settings program nothing opens: the group of the button says
// so, and what to open by hand for what it was after; the next press starts afresh.
TEST_F(DiagnosticsSheetTest, AButtonThatOpensNoSettingsSaysWhatToOpenByHand)
{
    // No pane and no settings program can be opened, so the search comes to its end and the note
    // is needed.
    voice.opener.accepted.clear();
    voice.opener.acceptsSettingsApplication = false;

    voice.grantAllBut({P::microphone});
    model->openSystemSettings();
    // The opener was really asked: the note follows failed attempts and does not replace them.
    EXPECT_FALSE(voice.opener.calls.isEmpty());
    const QString microphone = model->nativeSettingsNote();
    EXPECT_TRUE(microphone.startsWith(QStringLiteral("没有找到能打开的桌面设置程序"))) << qPrintable(microphone);
    EXPECT_TRUE(microphone.contains(QStringLiteral("声音设置"))) << qPrintable(microphone);
    // The note names the remedy for what is missing, so the speech model's package stays out while
    // speech recognition is there. The next case takes that away too and expects it.
    EXPECT_FALSE(microphone.contains(QStringLiteral("pocketsphinx-en-us"))) << qPrintable(microphone);
    EXPECT_TRUE(microphone.endsWith(QStringLiteral("改好后点「重新检查权限」。"))) << qPrintable(microphone);
    // The note belongs to the group whose button was pressed.
    EXPECT_TRUE(model->relaySettingsNote().isEmpty());

    voice.grantAllBut({P::microphone, P::speechRecognition});
    model->openSystemSettings();
    EXPECT_TRUE(model->nativeSettingsNote().contains(QStringLiteral("pocketsphinx-en-us")));

    // The relay group's button, on what is missing when its step runs.
    voice.grantAllBut({P::inputMonitoring, P::accessibility});
    model->requestPermissionsAgain();
    // The press wipes the earlier note at once, while the new one waits for the delayed step 450
    // ms later.
    EXPECT_TRUE(model->nativeSettingsNote().isEmpty());
    EXPECT_TRUE(model->relaySettingsNote().isEmpty());
    voice.scheduler.advance(450ms);
    const QString keys = model->relaySettingsNote();
    // Two missing permissions share one remedy, which must be given once and not once for each.
    EXPECT_EQ(keys.count(QStringLiteral("X11 会话")), 1) << qPrintable(keys);
    EXPECT_FALSE(keys.contains(QStringLiteral("声音设置"))) << qPrintable(keys);

    // A pane that opens leaves no note.
    voice.opener.accepted = {QString::fromLatin1(SystemSettingsLinks::microphone)};
    voice.grantAllBut({P::microphone});
    model->openSystemSettings();
    EXPECT_TRUE(model->nativeSettingsNote().isEmpty());
    EXPECT_TRUE(model->relaySettingsNote().isEmpty());
}

// However far the groups scroll (a note below the buttons makes them longer), 关闭
// stays inside the sheet where it is drawn.
TEST_F(DiagnosticsSheetTest, CloseStaysInReachWhileTheGroupsScroll)
{
    // Makes the content as long as the case needs: missing permissions bring the settings button
    // and its note, and the typeless preset adds its own group.
    voice.grantAllBut({P::microphone, P::speechRecognition});
    setVoicePreset(VoicePreset::typeless);
    showView();
    openSheet();
    QMetaObject::invokeMethod(item(QStringLiteral("openSystemSettingsButton")), "clicked");
    settle();
    ASSERT_TRUE(item(QStringLiteral("nativeSettingsNote")));
    QQuickItem* scroll = item(QStringLiteral("diagnosticsScroll"));
    ASSERT_TRUE(scroll);
    QQuickItem* flickable = scroll->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(flickable);
    // The furthest contentY can go: content 900 high in a view of 500 gives 400. It must be above
    // zero, or there would be nothing to scroll and the test would prove nothing.
    const qreal bottom = flickable->property("contentHeight").toReal() - flickable->height();
    ASSERT_GT(bottom, 0);
    flickable->setProperty("contentY", bottom);
    settle();
    QQuickItem* close = item(QStringLiteral("diagnosticsCloseButton"));
    ASSERT_TRUE(close);
    // The three rectangles have different parents, so they are compared in scene coordinates.
    const QRectF closeRect = close->mapRectToScene(QRectF(0, 0, close->width(), close->height()));
    const QRectF scrolled = scroll->mapRectToScene(QRectF(0, 0, scroll->width(), scroll->height()));
    QQuickItem* popup = qvariant_cast<QQuickItem*>(sheet()->property("contentItem"));
    ASSERT_TRUE(popup);
    const QRectF shown = popup->mapRectToScene(QRectF(0, 0, popup->width(), popup->height()));
    EXPECT_TRUE(shown.contains(closeRect)) << closeRect.y();
    // The button ends where the scrolled area begins or higher, so the scrolling groups cannot
    // carry it along.
    EXPECT_LE(closeRect.bottom(), scrolled.top());
    click(QStringLiteral("diagnosticsCloseButton"));
    settle();
    EXPECT_FALSE(isOpen());
}

TEST_F(DiagnosticsSheetTest, TheSheetOpensWithTheFlagAndCloseAndEscapeClearIt)
{
    voice.grantAllBut({});
    setVoicePreset(VoicePreset::macOSNative);
    showView();
    EXPECT_FALSE(isOpen());
    // The second round opens the same sheet again, so it also tests that the first way of closing
    // left it able to open.
    for (const bool byEscape : {false, true}) {
        openSheet();
        ASSERT_TRUE(isOpen()) << byEscape;
        EXPECT_EQ(text(QStringLiteral("diagnosticsTitle")), QStringLiteral("权限诊断"));
        EXPECT_TRUE(item(QStringLiteral("relayGroup")));
        EXPECT_TRUE(item(QStringLiteral("nativeGroup")));
        EXPECT_TRUE(item(QStringLiteral("qivTypeGroup")));
        // Absent because the preset set above is the native one.
        EXPECT_FALSE(item(QStringLiteral("fnGroup")));
        // Every permission there: no way into the settings.
        EXPECT_FALSE(item(QStringLiteral("openSystemSettingsButton")));
        if (byEscape)
            key(Qt::Key_Escape);
        else
            click(QStringLiteral("diagnosticsCloseButton"));
        settle();
        EXPECT_FALSE(isOpen()) << byEscape;
        // The flag has to fall with the popup: were it still set, setting it to true again would
        // be no change.
        EXPECT_FALSE(studio->showsDiagnostics()) << byEscape;
    }

    // The fourth group with the typeless preset; a missing permission brings the settings button.
    setVoicePreset(VoicePreset::typeless);
    // Siri has no badge on the sheet, yet its absence still counts as a missing permission and
    // brings the settings button.
    voice.grantAllBut({P::siri});
    studio->setShowsDiagnostics(true);
    settle();
    EXPECT_TRUE(item(QStringLiteral("fnGroup")));
    EXPECT_TRUE(item(QStringLiteral("openSystemSettingsButton")));
    // Checked before the press, so that the hint found at the end is the work of the button.
    EXPECT_FALSE(item(QStringLiteral("simulateHint")));
    // The group lies below the fold: its button is pressed where it is.
    QQuickItem* simulate = item(QStringLiteral("simulateVoiceKeyButton"));
    ASSERT_TRUE(simulate);
    QMetaObject::invokeMethod(simulate, "clicked");
    settle();
    EXPECT_TRUE(item(QStringLiteral("simulateHint")));
}

TEST_F(DiagnosticsSheetTest, CancellingTheRelaunchChangesNothing)
{
    showView();
    openSheet();
    // A copy from before the question, to be compared after the cancel.
    const QivletStudioDraft before = studio->studioDraft();
    click(QStringLiteral("restartToApplyPermissionsButton"));
    QObject* alert = scene.root()->findChild<QObject*>(QStringLiteral("restartConfirmAlert"));
    ASSERT_TRUE(alert);
    EXPECT_TRUE(alert->property("opened").toBool() || alert->property("visible").toBool());
    EXPECT_EQ(text(QStringLiteral("alertTitle")), QStringLiteral("需要重启以刷新权限"));
    click(QStringLiteral("alertButton_取消"));
    EXPECT_FALSE(alert->property("visible").toBool());
    EXPECT_TRUE(isOpen());
    EXPECT_TRUE(studio->showsDiagnostics());
    // A window still visible shows that the relaunch did not start.
    EXPECT_TRUE(scene.window().isVisible());
    EXPECT_EQ(studio->studioDraft(), before);
    // Escape answers the question as "取消" too, and leaves the sheet open.
    click(QStringLiteral("restartToApplyPermissionsButton"));
    // Two popups are open and the key may close only the upper one; the checks below tell the
    // alert and the sheet apart.
    key(Qt::Key_Escape);
    settle();
    EXPECT_FALSE(alert->property("visible").toBool());
    EXPECT_TRUE(isOpen());
}
