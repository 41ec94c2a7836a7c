/*
 * Tests the models of the general, history and dictionary panes of the voice settings on a store,
 * a speech service and a relay built on doubles. A test acts on a pane as a user would, or changes
 * the store or service directly, then reads the pane's texts and lists along with the stored data
 * or recorded calls. Signal spies count store writes and pane updates. Deferred work needs the
 * scheduler moved on and, where it comes back through Qt's event loop, processEvents() or a wait.
 * The fixture holds two stores and two clipboards, because its own hide those of
 * SpeechServiceFixture.
 */
#include "VoicePaneFixture.h"
#include "app/voice/QivletVoiceDictionaryPaneModel.h"
#include "app/voice/QivletVoiceGeneralConfigPaneModel.h"
#include "app/voice/QivletVoiceHistoryPaneModel.h"
#include "navigation/StudioNavigationRouter.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Reduces a list of maps to one column of strings for comparison. Flags come out as true or false,
// and a missing key as an empty string, so a misspelt key fails rather than being skipped.
QStringList field(const QVariantList& maps, const char* key)
{
    QStringList values;
    for (const QVariant& map : maps)
        values << map.toMap().value(QString::fromLatin1(key)).toString();
    return values;
}

// Building the times as local ones lets the expected days and hours hold in whatever time zone the
// tests run.
QDateTime local(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::LocalTime);
}

}  // namespace

// --- General ---

TEST(VoiceGeneralPane, ResultLineAndButtonFollowTheSpeechService)
{
    VoicePaneFixture f;
    QivletVoiceGeneralConfigPaneModel pane(f.store, f.relay, f.speech);
    struct Case {
        const char* what;
        bool recording;
        QString preview;
        QString committed;
        QString text;
        QString style;
        QString button;
    };
    const QString hint = "点击下方按钮试录，转写会写入历史并同步到展开岛虚拟键盘。";
    // Recording decides first: while it runs the preview counts, or a fixed line when that is
    // empty, and the earlier commit is ignored. Once stopped the preview no longer counts, and an
    // empty commit falls back to the hint.
    const Case cases[] = {
        {"idle, nothing committed", false, "", "", hint, "hint", "试录"},
        {"recording before a partial result", true, "", "earlier", "暂无转写", "preview", "结束并写入"},
        {"recording with a preview", true, "你好", "earlier", "你好", "preview", "结束并写入"},
        {"stopped, waiting for the commit", false, "你好", "", hint, "hint", "试录"},
        {"committed", false, "你好", "你好。", "你好。", "committed", "试录"},
    };
    for (const Case& c : cases) {
        f.speech.setLastCommittedText(c.committed);
        f.speech.setTranscriptPreview(c.preview);
        f.speech.setRecording(c.recording);
        EXPECT_EQ(pane.resultText(), c.text) << c.what;
        EXPECT_EQ(pane.resultStyle(), c.style) << c.what;
        EXPECT_EQ(pane.recordButtonTitle(), c.button) << c.what;
    }
}

TEST(VoiceGeneralPane, TrialButtonStartsARecordingAndEndsTheRunningOne)
{
    VoicePaneFixture f;
    f.speech.performPermissionRead(false);
    QivletVoiceGeneralConfigPaneModel pane(f.store, f.relay, f.speech);
    QSignalSpy changed(&pane, &QivletVoiceGeneralConfigPaneModel::changed);
    pane.toggleRecording();
    EXPECT_TRUE(f.speech.isRecording());
    EXPECT_EQ(pane.recordButtonTitle(), "结束并写入");
    EXPECT_EQ(pane.resultText(), "暂无转写");
    pane.toggleRecording();
    EXPECT_FALSE(f.speech.isRecording());
    // Ending a trial does not finish the work: the service goes on finalising while the button
    // already offers a new trial.
    EXPECT_TRUE(f.speech.isFinalizing());
    EXPECT_EQ(pane.recordButtonTitle(), "试录");
    EXPECT_GE(changed.count(), 2);
}

TEST(VoiceGeneralPane, RecheckStartsBothDeferredReadsWithoutPrompting)
{
    VoicePaneFixture f;
    QivletVoiceGeneralConfigPaneModel pane(f.store, f.relay, f.speech);
    const QString before = pane.relayStatus();
    pane.recheckPermissions();
    // Nothing is read at once: both services only announce their check.
    EXPECT_EQ(f.speech.lastPermissionCheckSummary(), "正在检查麦克风与语音转写权限…");
    // The relay's announcement is checked after the queued events have run, while the scheduler
    // has not yet moved.
    QCoreApplication::processEvents();
    EXPECT_EQ(f.relay.lastPermissionCheckSummary(), "正在检查系统权限…");
    EXPECT_TRUE(f.inputAccess.calls.isEmpty());
    EXPECT_EQ(pane.relayStatus(), before);

    // Access is granted in the double after the press, so the changed status below must come from
    // the deferred read 450 ms later and not from one made at the press.
    f.inputAccess.listen = f.inputAccess.trusted = f.inputAccess.post = true;
    f.scheduler.advance(450ms);
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.inputAccess.calls.isEmpty());
    // The check may ask whether access is there but must not raise a prompt: neither the prompting
    // call nor a microphone request may be recorded.
    EXPECT_FALSE(f.inputAccess.calls.contains("trusted(prompt)")) << qPrintable(f.inputAccess.calls.join(' '));
    EXPECT_EQ(f.microphone.requests, 0);
    EXPECT_EQ(pane.relayStatus(), f.relay.statusMessage());
    EXPECT_NE(pane.relayStatus(), before);
}

// "试录" and "重新检查权限" say what they found where they were pressed, at once.
TEST(VoiceGeneralPane, APressSaysWhatItFoundUnderTheButtons)
{
    VoicePaneFixture f;
    // As on Linux: no microphone permission is kept, so an unusable one is absent.
    f.microphoneReset.supported = false;
    f.microphone.current = MicrophoneAccess::Status::Denied;
    f.speech.performPermissionRead(false);
    QivletVoiceGeneralConfigPaneModel pane(f.store, f.relay, f.speech);
    EXPECT_EQ(pane.pressFeedback(), "");

    // No audio input: the trial does not start, and the line says why.
    pane.toggleRecording();
    ASSERT_FALSE(f.speech.isRecording());
    EXPECT_TRUE(pane.pressFeedback().startsWith("未检测到麦克风或音频服务，无法试录")) << qPrintable(pane.pressFeedback());
    EXPECT_EQ(f.microphone.requests, 0);

    // The re-check shows its progress at once and what it read once done.
    pane.recheckPermissions();
    EXPECT_EQ(pane.pressFeedback(), "正在检查麦克风与语音转写权限…");
    f.scheduler.advance(450ms);
    QCoreApplication::processEvents();
    EXPECT_TRUE(pane.pressFeedback().startsWith("麦克风 未检测到 · 语音转写 ")) << qPrintable(pane.pressFeedback());

    // A recogniser set up wrongly is said as such, not as a missing permission.
    f.microphone.current = MicrophoneAccess::Status::Authorized;
    f.pocketsphinx->ready = false;
    f.pocketsphinx->reason = QStringLiteral("转写服务的地址 http://10.0.0.2 不安全，已拒绝：其他主机请用 https://，http:// 只用于本机。");
    // The doubles were changed, so the service reads them again before the next press; the same is
    // done below once the recogniser is ready.
    f.speech.performPermissionRead(false);
    pane.toggleRecording();
    ASSERT_FALSE(f.speech.isRecording());
    EXPECT_EQ(pane.pressFeedback(), f.pocketsphinx->reason);
    EXPECT_FALSE(f.relay.showsPermissionOnboarding());

    // A trial that starts leaves the line to the result.
    f.pocketsphinx->ready = true;
    f.speech.performPermissionRead(false);
    pane.toggleRecording();
    ASSERT_TRUE(f.speech.isRecording());
    EXPECT_EQ(pane.pressFeedback(), "");
}

TEST(VoiceGeneralPane, EachRetentionChoiceSetsTheStoreAndPrunesAtOnce)
{
    VoicePaneFixture f;
    QivletVoiceGeneralConfigPaneModel pane(f.store, f.relay, f.speech);
    const QDateTime now = f.scheduler.clock().now();
    // Ages of one hour, 10 days and 40 days lie around the two limits: 30 days drops the third
    // record, and 7 days drops the second as well.
    f.store.setHistory({f.record(1, now.addSecs(-3600)), f.record(2, now.addDays(-10)), f.record(3, now.addDays(-40))});
    EXPECT_EQ(field(QivletVoiceGeneralConfigPaneModel::retentionChoices(), "label"),
              QStringList({"永远", "7 天", "30 天", "不保存"}));
    EXPECT_EQ(field(QivletVoiceGeneralConfigPaneModel::retentionChoices(), "value"),
              QStringList({"forever", "days7", "days30", "never"}));

    // The steps run from the widest choice to the narrowest, not in list order, because pruned
    // records are gone for good: starting with never would leave nothing for the other steps to
    // count.
    const struct {
        int index;
        VoiceHistoryRetention retention;
        qsizetype kept;
    } steps[] = {{0, VoiceHistoryRetention::forever, 3},
                 {2, VoiceHistoryRetention::days30, 2},
                 {1, VoiceHistoryRetention::days7, 1},
                 {3, VoiceHistoryRetention::never, 0}};
    for (const auto& step : steps) {
        pane.chooseRetention(step.index);
        EXPECT_EQ(f.store.retention(), step.retention) << step.index;
        EXPECT_EQ(pane.retentionIndex(), step.index);
        EXPECT_EQ(f.store.history().size(), step.kept) << step.index;
    }
    // The picker follows a change made elsewhere; a place outside the list changes nothing.
    f.store.setRetention(VoiceHistoryRetention::days30);
    EXPECT_EQ(pane.retentionIndex(), 2);
    // The list has places 0 to 3, so 4 and −1 are the nearest places outside it.
    pane.chooseRetention(4);
    pane.chooseRetention(-1);
    EXPECT_EQ(f.store.retention(), VoiceHistoryRetention::days30);
}

TEST(VoiceGeneralPane, RowsPostTheUserCentreAndTheStudiosVoiceKey)
{
    VoicePaneFixture f;
    NotificationCenter center;
    // The router's center is set for the whole program while this one is local, so it must be
    // taken out again before the test returns.
    StudioNavigationRouter::setCenter(&center);
    QStringList posted;
    for (const char* name : {"lab.morvu.qivletconfig.openUserCenter", "lab.morvu.qivletconfig.settingsSelectTab",
                             "lab.morvu.qivletconfig.studioNavigate"}) {
        center.observe(QString::fromLatin1(name), &center, [&posted, name](const QVariantMap& info) {
            // A notification becomes one line: the last part of its name, then its key=value
            // pairs. QVariantMap iterates in key order, so the order of the pairs is fixed.
            QStringList pairs;
            for (auto it = info.begin(); it != info.end(); ++it)
                pairs << it.key() + "=" + it.value().toString();
            posted << QString::fromLatin1(name).section('.', -1) + " " + pairs.join(',');
        });
    }
    QivletVoiceGeneralConfigPaneModel pane(f.store, f.relay, f.speech);
    pane.openUserCenterSettings();
    pane.configureVoiceKey();
    StudioNavigationRouter::setCenter(nullptr);
    // Setting up the voice key takes two posts in this order: first the hardware tab, then the
    // studio's voice section.
    EXPECT_EQ(posted, QStringList({"openUserCenter userCenterSection=settings", "settingsSelectTab tab=hardware",
                                   "studioNavigate section=voice"}));
}

// --- History ---

TEST(VoiceHistoryPane, DaysNewestFirstWithEnglishTitlesAndTimesWhateverTheLocale)
{
    VoicePaneFixture f;
    // A default-constructed QLocale is the current default. It is put back right after sections()
    // is read and before the results are checked, so the Chinese locale does not spread to later
    // tests.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    QivletVoiceHistoryPaneModel pane(f.store, f.speech, f.clipboard);
    EXPECT_TRUE(pane.isEmpty());
    EXPECT_TRUE(pane.sections().isEmpty());

    // The first two records are two minutes apart with midnight between them, so they must land in
    // different days; 00:01 also checks that the hour after midnight is written as 12 AM.
    f.store.setHistory({f.record(1, local(2026, 1, 10, 0, 1)), f.record(2, local(2026, 1, 9, 23, 59)),
                        f.record(3, local(2026, 1, 9, 15, 7), VoiceHistoryStatus::cancelled),
                        f.record(4, local(2026, 1, 9, 8, 30), VoiceHistoryStatus::failed)});
    const QVariantList sections = pane.sections();
    QLocale::setDefault(saved);
    EXPECT_FALSE(pane.isEmpty());
    EXPECT_EQ(field(sections, "title"), QStringList({"Jan 10, 2026", "Jan 9, 2026"}));
    EXPECT_EQ(field(sections, "day"), QStringList({"2026-01-10", "2026-01-09"}));
    const QVariantList first = sections.at(0).toMap().value("records").toList();
    const QVariantList second = sections.at(1).toMap().value("records").toList();
    EXPECT_EQ(field(first, "time"), QStringList({"12:01 AM"}));
    EXPECT_EQ(field(second, "time"), QStringList({"11:59 PM", "03:07 PM", "08:30 AM"}));
    EXPECT_EQ(field(second, "id"), QStringList({f.idText(2), f.idText(3), f.idText(4)}));
    // Only cancelled and failed records offer a retry.
    EXPECT_EQ(field(second, "canRetry"), QStringList({"false", "true", "true"}));
}

TEST(VoiceHistoryPane, RetryStartsARecordingOrStopsTheRunningOneAndLeavesTheRecord)
{
    VoicePaneFixture f;
    f.speech.performPermissionRead(false);
    QivletVoiceHistoryPaneModel pane(f.store, f.speech, f.clipboard);
    // This record has no recording kept with it, so its retry works as a toggle on a new one: the
    // first press starts it, the second stops it.
    f.store.setHistory({f.record(1, local(2026, 1, 9, 9, 0), VoiceHistoryStatus::cancelled)});
    const auto history = f.store.history();
    pane.retry(f.idText(1));
    EXPECT_TRUE(f.speech.isRecording());
    pane.retry(f.idText(1));
    EXPECT_FALSE(f.speech.isRecording());
    EXPECT_EQ(f.store.history(), history);
}

// A failed record with its recording says why it has no text, and its retry sends
// that recording again instead of starting a new one.
TEST(VoiceHistoryPane, AFailedRecordSaysWhyAndItsRetrySendsItsRecording)
{
    VoicePaneFixture f;
    f.speech.performPermissionRead(false);
    // The speech service writes the retried text into the base fixture's store, so the pane must
    // be given that one; f.store, which hides it, would not see the change.
    VoiceInputStore& store = f.SpeechServiceFixture::store;
    QivletVoiceHistoryPaneModel pane(store, f.speech, f.clipboard);
    const QString name = VoiceRecordingFolder::nameFor(QUuid::createUuid());
    // The recording is kept under its name first, and the failed record then refers to it by that
    // name. The second record gets an empty name and so has no recording.
    store.keepRecording(name, QByteArray(64, '\3'));
    const QString id = VoiceInputStoreFile::idText(*store.appendFailedDictation(QStringLiteral("转写服务出错（HTTP 500）"), name));
    store.appendFailedDictation(QStringLiteral("转写服务出错（HTTP 502）"), QString());
    // Reads the sections anew at each call, since an earlier list would not show later changes.
    // The newest comes first: index 0 is the record without a recording, index 1 the one that is
    // retried.
    const auto records = [&] { return pane.sections().value(0).toMap().value("records").toList(); };
    EXPECT_EQ(field(records(), "detail"), QStringList({"转写服务出错（HTTP 502） · 录音未保存",
                                                      "转写服务出错（HTTP 500） · 重试会再发送这段录音"}));
    EXPECT_EQ(field(records(), "text"), QStringList({"这段录音没有转写出文字", "这段录音没有转写出文字"}));

    QSignalSpy changed(&pane, &QivletVoiceHistoryPaneModel::changed);
    pane.retry(id);
    EXPECT_FALSE(f.speech.isRecording()) << "no new recording";
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(field(records(), "retrying"), QStringList({"false", "true"}));
    EXPECT_EQ(records().value(1).toMap().value("detail").toString(), "正在重新转写这段录音…");
    // The kept audio reaches the recogniser while events run, so the test waits until a task
    // exists and its audio has ended before it answers. The task is null until then, hence the
    // check in front.
    ASSERT_TRUE(waitForEvents([&] { return f.pocketsphinx->lastTask() && f.pocketsphinx->lastTask()->audioEnded(); }, 10s));
    EXPECT_EQ(f.pocketsphinx->lastTask()->audio(), QByteArray(64, '\3'));
    f.pocketsphinx->lastTask()->deliver({QStringLiteral("重新转写的话"), true});
    EXPECT_EQ(field(records(), "text"), QStringList({"这段录音没有转写出文字", "重新转写的话"}));
    // A record without a recording can still be retried, while the one that now has its text no
    // longer can.
    EXPECT_EQ(field(records(), "canRetry"), QStringList({"true", "false"}));
    // The retried text goes to the base fixture's clipboard; the pane's own copy() writes to
    // f.clipboard, which is still empty below.
    EXPECT_EQ(f.SpeechServiceFixture::clipboard.text(), "重新转写的话");
    // Copy takes only a text there is: the record without one copies nothing.
    pane.copy(VoiceInputStoreFile::idText(store.history().constFirst().id));
    EXPECT_TRUE(f.clipboard.contents()->isEmpty());
}

TEST(VoiceHistoryPane, CopyPutsTheTextAloneOnTheClipboard)
{
    VoicePaneFixture f;
    QivletVoiceHistoryPaneModel pane(f.store, f.speech, f.clipboard);
    f.store.setHistory({f.record(1, local(2026, 1, 9, 9, 0), VoiceHistoryStatus::ok, "第一句"),
                        f.record(2, local(2026, 1, 9, 8, 0), VoiceHistoryStatus::ok, "second")});
    // Richer formats are put there first so that the comparison below shows them gone: copying
    // replaces the whole contents, not just the plain text.
    f.clipboard.setContents({{"text/html", "<b>x</b>"}, {"image/png", "png"}});
    pane.copy(f.idText(2));
    EXPECT_EQ(f.clipboard.contents(), Clipboard::Contents({{"text/plain", "second"}}));
    pane.copy("no such id");
    EXPECT_EQ(f.clipboard.text(), "second");
}

TEST(VoiceHistoryPane, DeleteWritesOnceAndLeavesOtherDaysAlone)
{
    VoicePaneFixture f;
    QivletVoiceHistoryPaneModel pane(f.store, f.speech, f.clipboard);
    f.store.setHistory({f.record(1, local(2026, 1, 10, 9, 0)), f.record(2, local(2026, 1, 9, 9, 0)),
                        f.record(3, local(2026, 1, 9, 8, 0))});
    // The spies start after setHistory(), so what that call sends is not counted.
    QSignalSpy written(&f.store, &VoiceInputStore::written);
    QSignalSpy changed(&pane, &QivletVoiceHistoryPaneModel::changed);
    pane.remove(f.idText(1));
    EXPECT_EQ(written.count(), 1);
    EXPECT_GE(changed.count(), 1);
    // The emptied day is gone; the other keeps both records in order.
    const QVariantList sections = pane.sections();
    ASSERT_EQ(sections.size(), 1);
    EXPECT_EQ(field(sections.at(0).toMap().value("records").toList(), "id"), QStringList({f.idText(2), f.idText(3)}));
    f.store.setHistory({});
    EXPECT_TRUE(pane.isEmpty());
}

// --- Dictionary ---

TEST(VoiceDictionaryPane, SaveNeedsSomethingBesidesWhiteSpaceInBothFields)
{
    VoicePaneFixture f;
    QivletVoiceDictionaryPaneModel pane(f.store);
    pane.beginAdd();
    // Tabs and line ends count as white space too, while a space inside a text does no harm: p r
    // between blanks may be saved.
    const struct {
        QString phrase;
        QString replacement;
        bool canSave;
    } cases[] = {{"", "", false},         {"pr", "", false},       {"", "pull request", false},
                 {"  ", "x", false},      {"\t", "x", false},      {"x", "\n\r\n", false},
                 {" \t\n ", " ", false},  {"pr", "pull request", true}, {" p r ", "\tx\n", true}};
    for (const auto& c : cases) {
        pane.setDraftPhrase(c.phrase);
        pane.setDraftReplacement(c.replacement);
        EXPECT_EQ(pane.canSave(), c.canSave) << qPrintable(c.phrase) << "|" << qPrintable(c.replacement);
    }
}

TEST(VoiceDictionaryPane, AddingStoresTheTrimmedTextsFirstAndClosesTheEditor)
{
    VoicePaneFixture f;
    QivletVoiceDictionaryPaneModel pane(f.store);
    EXPECT_TRUE(pane.isEmpty());
    pane.beginAdd();
    EXPECT_TRUE(pane.showsEditor());
    EXPECT_EQ(pane.editorTitle(), "添加词条");
    pane.setDraftPhrase("  p r \n");
    pane.setDraftReplacement("\tpull request ");
    pane.saveEditor();
    EXPECT_FALSE(pane.showsEditor());
    // An equal phrase makes a second entry, at the top.
    pane.beginAdd();
    pane.setDraftPhrase("p r");
    pane.setDraftReplacement("PR");
    pane.saveEditor();
    ASSERT_EQ(f.store.dictionary().size(), 2);
    // The first entry has moved to place 1. It has id 1 because the fixture's ids count up from
    // there, and the space inside the phrase is kept while the white space around it is cut.
    EXPECT_EQ(f.store.dictionary().at(1), (VoiceDictionaryEntry{f.numberedId(1), "p r", "pull request", true}));
    EXPECT_EQ(f.store.dictionary().at(0).replacement, "PR");
    EXPECT_EQ(field(pane.entries(), "replacementLine"), QStringList({"→ PR", "→ pull request"}));
}

TEST(VoiceDictionaryPane, AnEditKeepsIdSwitchAndPlaceAndTheNextAddStartsEmpty)
{
    VoicePaneFixture f;
    QivletVoiceDictionaryPaneModel pane(f.store);
    // The entry to be edited sits in the middle and is switched off, so a save that moved it or
    // switched it on again would show.
    f.store.setDictionary({{f.numberedId(7), "a", "A", true}, {f.numberedId(8), "b", "B", false},
                           {f.numberedId(9), "c", "C", true}});
    pane.beginEdit(f.idText(8));
    EXPECT_EQ(pane.editorTitle(), "编辑词条");
    EXPECT_EQ(pane.draftPhrase(), "b");
    EXPECT_EQ(pane.draftReplacement(), "B");
    pane.setDraftPhrase(" bee ");
    pane.setDraftReplacement(" B E E\n");
    QSignalSpy written(&f.store, &VoiceInputStore::written);
    pane.saveEditor();
    EXPECT_EQ(written.count(), 1);
    EXPECT_FALSE(pane.showsEditor());
    EXPECT_EQ(f.store.dictionary().at(1), (VoiceDictionaryEntry{f.numberedId(8), "bee", "B E E", false}));
    EXPECT_EQ(field(pane.entries(), "id"), QStringList({f.idText(7), f.idText(8), f.idText(9)}));

    pane.beginAdd();
    EXPECT_EQ(pane.editorTitle(), "添加词条");
    EXPECT_EQ(pane.draftPhrase(), "");
    EXPECT_EQ(pane.draftReplacement(), "");
    // The edit must be forgotten by now, or the next save would be taken for a change to entry 8
    // in place of a new one.
    EXPECT_FALSE(pane.editingEntry().has_value());
}

TEST(VoiceDictionaryPane, CancelAndAnEditOfAGoneEntryChangeNothing)
{
    VoicePaneFixture f;
    QivletVoiceDictionaryPaneModel pane(f.store);
    f.store.setDictionary({{f.numberedId(7), "a", "A", true}});
    const auto dictionary = f.store.dictionary();
    pane.beginAdd();
    pane.setDraftPhrase("typed");
    pane.setDraftReplacement("away");
    pane.closeEditor();
    EXPECT_FALSE(pane.showsEditor());
    EXPECT_EQ(f.store.dictionary(), dictionary);

    pane.beginEdit(f.idText(7));
    // The entry disappears while its editor is open. The replacement draft still holds A, so no
    // empty field stops the save: it closes the editor and must not bring the entry back.
    f.store.setDictionary({});
    pane.setDraftPhrase("x");
    pane.saveEditor();
    EXPECT_FALSE(pane.showsEditor());
    EXPECT_TRUE(f.store.dictionary().isEmpty());
    // An id that is not there opens nothing.
    pane.beginEdit(f.idText(7));
    EXPECT_FALSE(pane.showsEditor());
}

TEST(VoiceDictionaryPane, SwitchAndDeleteWriteAtOnce)
{
    VoicePaneFixture f;
    QivletVoiceDictionaryPaneModel pane(f.store);
    f.store.setDictionary({{f.numberedId(7), "a", "A", true}, {f.numberedId(8), "b", "B", true}});
    QSignalSpy written(&f.store, &VoiceInputStore::written);
    pane.setEntryEnabled(f.idText(8), false);
    EXPECT_EQ(written.count(), 1);
    EXPECT_FALSE(f.store.dictionary().at(1).enabled);
    EXPECT_FALSE(pane.showsEditor());
    pane.remove(f.idText(7));
    // The spy keeps counting, so 2 means one write for the switch and one for the removal, with no
    // editor opened in between.
    EXPECT_EQ(written.count(), 2);
    EXPECT_EQ(f.store.dictionary(), QList<VoiceDictionaryEntry>({{f.numberedId(8), "b", "B", false}}));
    EXPECT_EQ(field(pane.entries(), "enabled"), QStringList({"false"}));
}
