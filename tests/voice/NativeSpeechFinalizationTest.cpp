/*
 * Follows a dictation from its last recognition result to the text in the focused window. The
 * service trims and cleans the text, passes it through the dictionary or the cloud clean-up, puts
 * it on the clipboard, posts a paste shortcut and later restores the clipboard; if the shortcut
 * cannot be posted, it types key by key. The tests replace the window, clipboard, keys and
 * recogniser with doubles and move time by hand. After dictate() the text is still on its way, so
 * a test must run the scheduler, or wait for the cloud reply, before it looks at the outcome.
 */
#include "voice/NativeSpeechTranscriptionService.h"

#include "support/CloudBaseOverride.h"
#include "support/SpeechServiceFixture.h"
#include "support/StubHttpServer.h"
#include "support/WaitUntil.h"
#include "voice/VoiceHistoryStatus.h"
#include "voice/VoiceLogBounds.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>

using namespace std::chrono_literals;
using Service = NativeSpeechTranscriptionService;
using Result = SpeechRecognitionTask::Result;
using Kind = VoiceStatusHUDState::Kind;

namespace {

// Doubles around one service. Change settings that the service may read while it is built before
// make(), and drive it afterwards.
struct Fixture : SpeechServiceFixture {
    // What the clipboard held at the paste shortcut.
    QStringList pasted;

    Fixture()
    {
        // A short press skips the clean-up unless a test turns it on.
        defaults->setBool(Service::kShortPressQivTypeKey, false);
        // Read at the moment of the shortcut, because the clipboard may be restored soon after.
        // The callback holds `this`, so a fixture must stay where it was built.
        pasteKeystroke.onPost = [this] { pasted << clipboard.text(); };
    }

    // The fixture keeps ownership; the reference is good until the fixture or its service goes.
    Service& make()
    {
        makeService();
        service->performPermissionRead(false);
        return *service;
    }

    // A short-press recording that heard `text`, stopped and given its final result.
    void dictate(const QString& text)
    {
        service->toggleRecordingFromVoiceKey();
        pocketsphinx->lastTask()->deliver(Result{text, false});
        service->toggleRecordingFromVoiceKey();
        // The final result is empty, so the partial one before it supplies the text. Nothing is
        // typed yet: that needs a turn of the scheduler.
        pocketsphinx->lastTask()->deliver(Result{QString(), true});
    }

    bool logged(const QString& line) const { return logMessages().contains(line); }
    // An empty history reads as empty text, so a failed expectation does not turn into a crash.
    QString historyText() const { return store.history().isEmpty() ? QString() : store.history().constFirst().text; }
};

// A recogniser whose results still come after the task was dropped, as one
// already on its way when the time-out struck would.
struct LateTask final : SpeechRecognitionTask {
    void appendAudio(const QByteArray&) override {}
    void endAudio() override {}
    // Dropping the task has no effect here, which leaves the handlers free to be called
    // afterwards.
    void cancel() override {}
};
// Recognises nothing by itself: it keeps the handlers given to start(), and the test calls them
// whenever it wants a result or an error to arrive.
struct LateRecognizer final : SpeechRecognizer {
    QString identifier() const override { return QStringLiteral("late"); }
    QList<QLocale> supportedLocales() const override { return {}; }
    bool isReady() const override { return true; }
    // How long the service waits after the stop for a final result; the test advances by the same
    // second to let that wait run out.
    std::chrono::milliseconds finalResultGrace() const override { return 1s; }
    std::shared_ptr<SpeechRecognitionTask> start(const QLocale&, SpeechRecognitionTask::Handlers h) override
    {
        // Kept from the latest start; a second start would replace them.
        handlers = std::move(h);
        return std::make_shared<LateTask>();
    }
    SpeechRecognitionTask::Handlers handlers;
};

}  // namespace

TEST(NativeSpeechFinalization, OutcomesReachTheStatusPanelHistoryAndLog)
{
    // setUp changes the fixture after the service is built. The other fields are the outcome after
    // the scheduler has run, where `lines` names messages that must be in the log among others.
    struct Case {
        const char* name;
        std::function<void(Fixture&)> setUp;
        QString status;
        Kind kind;
        QString title;
        QString history;
        VoiceHistoryStatus historyStatus;
        QStringList lines;
    };
    const QString failed = QStringLiteral("识别完成，但写入当前光标失败。");
    const QList<Case> cases{
        {"raw text", [](Fixture&) {}, QStringLiteral("已写入：abc"), Kind::success, QStringLiteral("已写入"),
         QStringLiteral("abc"), VoiceHistoryStatus::ok,
         {QStringLiteral("finalize begin reason=final_result bypass=true rawText=abc"),
          QStringLiteral("paste inject posted Ctrl+V for text.count=3"),
          QStringLiteral("finalize success reason=final_result outputText=(rawText)")}},
        {"changed by the dictionary",
         [](Fixture& f) { f.store.addDictionaryEntry(QStringLiteral("abc"), QStringLiteral("xyz")); },
         QStringLiteral("QivType 已整理并写入：xyz"), Kind::success, QStringLiteral("已写入"), QStringLiteral("xyz"),
         VoiceHistoryStatus::ok, {QStringLiteral("finalize success reason=final_result outputText=xyz")}},
        {"no post access", [](Fixture& f) { f.inputAccess.post = false; }, failed, Kind::warning,
         QStringLiteral("写入失败"), QStringLiteral("abc"), VoiceHistoryStatus::failed,
         {QStringLiteral("inject denied: no post event access"),
          QStringLiteral("finalize inject failed reason=final_result text=(rawText)")}},
        {"empty after the dictionary",
         [](Fixture& f) {
             // The entry ends up with an empty replacement, so "abc" turns into nothing. Nothing
             // can be typed then: the status is that of a failed write, and the history holds a
             // note that the transcription was cancelled in place of the text.
             f.store.addDictionaryEntry(QStringLiteral("abc"), QStringLiteral("-"));
             VoiceDictionaryEntry entry = f.store.dictionary().constFirst();
             entry.replacement.clear();
             f.store.updateDictionaryEntry(entry);
         },
         failed, Kind::warning, QStringLiteral("写入失败"), QStringLiteral("转录已被取消。"), VoiceHistoryStatus::failed,
         {QStringLiteral("finalize inject failed reason=final_result text=")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        Service& s = f.make();
        c.setUp(f);
        // The blanks around the text are trimmed before anything else uses it: the log has
        // rawText=abc and a count of 3, not 5.
        f.dictate(QStringLiteral(" abc "));
        // The typing comes on the next turn; until then the panel says it is on its way.
        EXPECT_EQ(s.statusMessage(), QStringLiteral("准备粘贴…"));
        EXPECT_EQ(f.statusHUD.state().kind, Kind::processing);
        EXPECT_EQ(f.statusHUD.title(), QStringLiteral("准备粘贴"));
        // The panel must not vanish while the text is on its way; its hiding is scheduled only
        // once there is an outcome.
        EXPECT_FALSE(f.statusHUD.hasPendingHide());
        f.scheduler.runDue();

        EXPECT_EQ(s.statusMessage(), c.status);
        EXPECT_EQ(f.statusHUD.state().kind, c.kind);
        EXPECT_EQ(f.statusHUD.title(), c.title);
        EXPECT_TRUE(f.statusHUD.hasPendingHide());
        // A failed write commits nothing, even where the history keeps the text.
        EXPECT_EQ(s.lastCommittedText(), c.kind == Kind::success ? c.history : QString());
        ASSERT_EQ(f.store.history().size(), 1);
        EXPECT_EQ(f.historyText(), c.history);
        EXPECT_EQ(f.store.history().constFirst().status, c.historyStatus);
        for (const QString& line : c.lines)
            EXPECT_TRUE(f.logged(line)) << qPrintable(line);
    }
}

TEST(NativeSpeechFinalization, AResultAfterTheTimeOutFindsTheTextFinalised)
{
    Fixture f;
    // Makes the service choose the recogniser added below by its identifier.
    f.defaults->setString(QLatin1String(SpeechRecognizerCatalog::kChoiceKey), QStringLiteral("late"));
    auto late = std::make_shared<LateRecognizer>();
    f.recognizers.add(late);
    Service& s = f.make();
    s.toggleRecordingFromVoiceKey();
    // Set only by start(), so this proves that the service took the late recogniser.
    ASSERT_TRUE(late->handlers.result);
    late->handlers.result(Result{QStringLiteral("abc"), false});
    s.toggleRecordingFromVoiceKey();
    // The wait for a final result runs out, and the partial "abc" is written in its place.
    f.scheduler.advance(1s);
    EXPECT_EQ(s.statusMessage(), QStringLiteral("已写入：abc"));

    // A longer final text and then an error arrive after the end. Both must be skipped, as
    // finalising again would paste twice and add a second entry; the log names a different reason
    // for each.
    late->handlers.result(Result{QStringLiteral("abc d"), true});
    late->handlers.error(QStringLiteral("gone"));
    f.scheduler.advance(1s);
    EXPECT_TRUE(f.logged(QStringLiteral("skip duplicate finalize reason=final_result")));
    EXPECT_TRUE(f.logged(QStringLiteral("skip duplicate finalize reason=error_with_text")));
    EXPECT_EQ(s.statusMessage(), QStringLiteral("已写入：abc"));
    EXPECT_EQ(f.store.history().size(), 1);
    EXPECT_EQ(f.pasted, QStringList{QStringLiteral("abc")});
}

TEST(NativeSpeechFinalization, TheClipboardGetsEveryFormatBackUnlessSomeoneCopiedMeanwhile)
{
    // Three formats, one of them binary with a zero byte, so restoring the plain text alone would
    // fail the comparison.
    const Clipboard::Contents before{{QStringLiteral("text/html"), "<b>x</b>"},
                                     {QStringLiteral("text/plain"), "x"},
                                     {QStringLiteral("application/x-qivlet"), QByteArray("\0\1", 2)}};
    {
        Fixture f;
        f.make();
        f.clipboard.setContents(before);
        f.dictate(QStringLiteral("abc"));
        f.scheduler.runDue();
        EXPECT_EQ(f.pasted, QStringList{QStringLiteral("abc")});
        // The restore is due 250 ms after the paste: at 249 the dictated text is still there for a
        // slow window, and one millisecond later the old contents are back.
        f.scheduler.advance(249ms);
        EXPECT_EQ(f.clipboard.text(), QStringLiteral("abc"));
        f.scheduler.advance(1ms);
        EXPECT_EQ(f.clipboard.contents(), before);
    }
    {
        // Empty before: the dictated text stays.
        Fixture f;
        f.make();
        f.dictate(QStringLiteral("abc"));
        f.scheduler.advance(1s);
        EXPECT_EQ(f.clipboard.text(), QStringLiteral("abc"));
    }
    {
        // A copy the user makes before the restore is kept.
        Fixture f;
        f.make();
        f.clipboard.setContents(before);
        f.dictate(QStringLiteral("abc"));
        // 100 ms is after the paste but before the restore at 250 ms, so the user's copy falls in
        // between.
        f.scheduler.advance(100ms);
        f.clipboard.setText(QStringLiteral("mine"));
        f.scheduler.advance(1s);
        EXPECT_EQ(f.clipboard.text(), QStringLiteral("mine"));
    }
    {
        // No shortcut: the clipboard is put back at once and the text typed key by key.
        Fixture f;
        f.make();
        f.clipboard.setContents(before);
        // The shortcut cannot be posted, which starts the typing.
        f.pasteKeystroke.setAnswer(false);
        f.dictate(QStringLiteral("ab"));
        f.scheduler.runDue();
        EXPECT_EQ(f.clipboard.contents(), before);
        EXPECT_TRUE(f.logged(QStringLiteral("paste inject failed: cannot create CGEvent")));
        EXPECT_TRUE(f.logged(QStringLiteral("inject fallback to unicode-synthesis")));
        // "a" went out on the first turn and "b" follows 5 ms later, which makes two bursts.
        f.scheduler.advance(5ms);
        EXPECT_EQ(f.keyPoster.bursts, 2);
        EXPECT_EQ(f.service->statusMessage(), QStringLiteral("已写入：ab"));
    }
}

// A terminal pastes with Shift-Insert from the primary selection: it gets the
// text there too, and both come back as they were.
TEST(NativeSpeechFinalization, ATerminalGetsShiftInsertWithTheTextInTheSelectionToo)
{
    Fixture f;
    f.make();
    f.focus.terminal = true;
    const Clipboard::Contents before{{QStringLiteral("text/plain"), "copied"}};
    f.clipboard.setContents(before);
    f.clipboard.selection = QStringLiteral("selected");
    QString selectionAtPaste;
    // Takes the place of the fixture's own callback, so `pasted` stays empty in this test.
    f.pasteKeystroke.onPost = [&] { selectionAtPaste = f.clipboard.selection; };
    f.dictate(QStringLiteral("ls -la"));
    f.scheduler.runDue();
    EXPECT_EQ(f.pasteKeystroke.shortcuts, QList<PasteKeystroke::Shortcut>{PasteKeystroke::Shortcut::shiftInsert});
    ASSERT_EQ(f.pasteOffer.offers.size(), 1);
    EXPECT_EQ(f.pasteOffer.offers.first().which, PasteOffer::Selections::clipboardAndPrimary);
    // The offer names the window that had the focus, so a request from that window can be told
    // from another's.
    EXPECT_EQ(f.pasteOffer.offers.first().focus, f.focus.window);
    EXPECT_EQ(selectionAtPaste, QStringLiteral("ls -la"));
    EXPECT_EQ(f.service->statusMessage(), QStringLiteral("已写入：ls -la"));
    f.scheduler.advance(FocusedWindowTyping::kPasteboardRestoreDelay);
    EXPECT_EQ(f.clipboard.contents(), before);
    EXPECT_EQ(f.clipboard.selection, QStringLiteral("selected"));
}

// Only a window that asked for the text took it: one that never does leaves it on
// the clipboard, and the user is told so instead of "done"; one that asks late
// counts once it asks.
TEST(NativeSpeechFinalization, AWindowThatNeverTakesThePasteIsToldWhereTheTextIs)
{
    for (const bool terminal : {false, true}) {
        SCOPED_TRACE(terminal ? "terminal" : "window");
        Fixture f;
        Service& s = f.make();
        f.focus.terminal = terminal;
        // The window does not ask for the text by itself; it would do so only through take().
        f.pasteOffer.takesAtOnce = false;
        f.clipboard.setContents({{QStringLiteral("text/plain"), "copied"}});
        f.dictate(QStringLiteral("abc"));
        // One millisecond before the deadline the outcome is still open, so nothing may be
        // reported as committed.
        f.scheduler.advance(FocusedWindowTyping::kPasteTakenDeadline - 1ms);
        EXPECT_EQ(s.statusMessage(), QStringLiteral("准备粘贴…"));
        EXPECT_TRUE(s.lastCommittedText().isEmpty());
        f.scheduler.advance(1ms);
        const QString shortcut = terminal ? QStringLiteral("Shift+Insert") : QStringLiteral("Ctrl+V");
        EXPECT_EQ(s.statusMessage(), QStringLiteral("已复制，按 %1 粘贴：abc").arg(shortcut));
        // The shortcut is set only when the user still has to paste; after a paste that was taken
        // it is empty, as the end of this test checks.
        EXPECT_EQ(s.lastCommitShortcut(), shortcut);
        EXPECT_EQ(s.lastCommittedText(), QStringLiteral("abc"));
        EXPECT_EQ(f.statusHUD.title(), QStringLiteral("已复制"));
        EXPECT_EQ(f.statusHUD.subtitle(), QStringLiteral("按 %1 粘贴").arg(shortcut));
        EXPECT_EQ(f.historyText(), QStringLiteral("abc"));
        EXPECT_TRUE(f.logged(QStringLiteral("finalize copied reason=final_result (not taken by the focused window)")));
        // Well past the usual restore. The earlier "copied" must not come back, as that would
        // remove the very text the message tells the user to paste.
        f.scheduler.advance(5s);
        EXPECT_EQ(f.clipboard.text(), QStringLiteral("abc")) << "the text stays where the user can paste it";
        // A terminal's shortcut reads the primary selection, so the text stays there as well; for
        // other windows the selection is left alone.
        EXPECT_EQ(f.clipboard.selection, terminal ? QStringLiteral("abc") : QString());
    }
    Fixture f;
    Service& s = f.make();
    f.pasteOffer.takesAtOnce = false;
    f.dictate(QStringLiteral("abc"));
    // Has to lie before the deadline, so that the request still counts as a normal paste.
    f.scheduler.advance(400ms);
    f.pasteOffer.take();
    EXPECT_EQ(s.statusMessage(), QStringLiteral("已写入：abc"));
    EXPECT_TRUE(s.lastCommitShortcut().isEmpty());
}

TEST(NativeSpeechFinalization, ControlCharactersOtherThanLineFeedAndTabAreDropped)
{
    Fixture f;
    Service& s = f.make();
    f.dictate(QString::fromUtf16(u"a\u0007b\u001b[2J\u0085c\r\nd\te\u007f"));
    f.scheduler.runDue();
    const QString kept = QStringLiteral("ab[2Jc\nd\te");
    EXPECT_EQ(f.pasted, QStringList{kept});
    EXPECT_EQ(s.statusMessage(), QStringLiteral("已写入：") + kept);
    EXPECT_EQ(f.historyText(), kept);
}

TEST(NativeSpeechFinalization, TheFallbackTypesOnePiecePerScalarValueFiveMillisecondsApart)
{
    Fixture f;
    Service& s = f.make();
    f.pasteKeystroke.setAnswer(false);
    // Three characters but four UTF-16 units: the emoji is a surrogate pair, and typing it unit by
    // unit would send two broken halves.
    f.dictate(QString::fromUtf16(u"a\U0001F600b"));
    f.scheduler.runDue();
    // Lists every stroke, so each character appears twice, once pressed and once released.
    const auto keysyms = [&f] {
        QList<quint32> typed;
        for (const KeyStroke& stroke : f.keyPoster.strokes)
            typed << stroke.keysym;
        return typed;
    };
    EXPECT_EQ(keysyms(), (QList<quint32>{0x61, 0x61}));
    f.scheduler.advance(4ms);
    EXPECT_EQ(f.keyPoster.bursts, 1);
    EXPECT_EQ(s.statusMessage(), QStringLiteral("准备粘贴…")) << "the finalisation ends after the last piece";
    // Reaches 5 ms, when the emoji is typed; the next advance reaches 10 ms and types the "b".
    f.scheduler.advance(1ms);
    f.scheduler.advance(5ms);
    // X11 gives Latin-1 characters their own code as keysym, so "a" is 0x61. Other characters get
    // 0x1000000 added, which turns U+1F600 into 0x101F600.
    EXPECT_EQ(keysyms(), (QList<quint32>{0x61, 0x61, 0x101F600, 0x101F600, 0x62, 0x62}));
    ASSERT_EQ(f.keyPoster.strokes.size(), 6);
    EXPECT_TRUE(f.keyPoster.strokes[2].down);
    EXPECT_FALSE(f.keyPoster.strokes[3].down);
    EXPECT_EQ(s.statusMessage(), QString::fromUtf16(u"已写入：a\U0001F600b"));
    EXPECT_EQ(f.keyPoster.bursts, 3);
}

TEST(NativeSpeechFinalization, TheFallbackWaitsOnceForASpareCodeThenGivesUp)
{
    {
        Fixture f;
        Service& s = f.make();
        f.pasteKeystroke.setAnswer(false);
        // A refusal while no key code is spare counts as temporary, so the service waits instead
        // of failing.
        f.keyPoster.refuses = true;
        f.keyPoster.spareCodes = 0;
        f.dictate(QStringLiteral("ab"));
        f.scheduler.runDue();
        EXPECT_EQ(f.keyPoster.bursts, 1);
        f.keyPoster.refuses = false;
        f.keyPoster.spareCodes = 8;
        f.scheduler.advance(100ms);
        f.scheduler.advance(5ms);
        // Three attempts: the refused one, "a" after the 100 ms wait, and "b" 5 ms later. The
        // refused piece is sent again, so no letter is lost.
        EXPECT_EQ(f.keyPoster.bursts, 3);
        EXPECT_EQ(s.statusMessage(), QStringLiteral("已写入：ab"));
    }
    {
        // Refused with codes to spare, or again after the wait: not written.
        Fixture f;
        Service& s = f.make();
        f.pasteKeystroke.setAnswer(false);
        f.keyPoster.refuses = true;
        f.dictate(QStringLiteral("ab"));
        f.scheduler.advance(1s);
        // The one refused attempt and no other, although a whole second has passed.
        EXPECT_EQ(f.keyPoster.bursts, 1);
        EXPECT_EQ(s.statusMessage(), QStringLiteral("识别完成，但写入当前光标失败。"));
        EXPECT_EQ(f.store.history().constFirst().status, VoiceHistoryStatus::failed);
    }
}

TEST(NativeSpeechFinalization, TheCleanUpRunsWhenAskedAndSwitchedOnAndTypesOnlyIntoTheStoppedWindow)
{
    StubHttpServer server;
    // Points the cloud requests at the local stub server for as long as this object lives.
    CloudBaseOverride base{server.baseUrl()};
    server.answer("/api/v1/typeless/process", StubHttpServer::Answer::json(200, R"({"code":0,"data":{"text":"ABC."}})"));
    // Fulfils what the clean-up needs: the short-press switch, a configuration that enables it,
    // and a token. The file has to be written before reload() reads it.
    const auto signIn = [](Fixture& f) {
        f.defaults->setBool(Service::kShortPressQivTypeKey, true);
        f.home.write(QStringLiteral("typeless_config.json"),
                     QJsonDocument(QJsonObject{{"typeless_enabled", true},
                                               {"token_valid_until", "2026-01-02 00:00:00"}})
                         .toJson());
        f.textOptimizer->reload();
        f.textOptimizer->patchCloudToken(QStringLiteral("tok"));
    };
    {
        // Asked for, but switched off: no request.
        Fixture f;
        f.defaults->setBool(Service::kShortPressQivTypeKey, true);
        Service& s = f.make();
        ASSERT_FALSE(f.textOptimizer->isEnabled());
        f.dictate(QStringLiteral("abc"));
        EXPECT_EQ(s.statusMessage(), QStringLiteral("准备粘贴…"));
        // bypass=false records that the clean-up was asked for, not that it ran: it is switched
        // off here, and the raw text goes straight to the paste.
        EXPECT_TRUE(f.logged(QStringLiteral("finalize begin reason=final_result bypass=false rawText=abc")));
        f.scheduler.runDue();
        EXPECT_EQ(s.statusMessage(), QStringLiteral("已写入：abc"));
        EXPECT_EQ(server.countFor("/api/v1/typeless/process"), 0);
    }
    {
        Fixture f;
        signIn(f);
        Service& s = f.make();
        ASSERT_TRUE(f.textOptimizer->isEnabled());
        f.dictate(QStringLiteral("abc"));
        // Unlike the block above, the status shows the clean-up at work, and the service counts as
        // finalising until the reply is in.
        EXPECT_EQ(s.statusMessage(), QStringLiteral("QivType 整理中…"));
        EXPECT_TRUE(s.isFinalizing());
        EXPECT_EQ(f.statusHUD.title(), QStringLiteral("QivType 整理中"));
        // The reply comes through the event loop, not the manual scheduler, so this waits for the
        // history entry that marks the end.
        ASSERT_TRUE(waitForEvents([&] { return !f.store.history().isEmpty(); }, 10s));
        EXPECT_EQ(s.statusMessage(), QStringLiteral("QivType 已整理并写入：ABC."));
        EXPECT_EQ(f.pasted, QStringList{QStringLiteral("ABC.")});
    }
    {
        // The reply comes after the focus went elsewhere: nothing is typed there.
        Fixture f;
        signIn(f);
        Service& s = f.make();
        f.dictate(QStringLiteral("abc"));
        // Moves the focus while the request is out. 0x600002 is the 6291458 of the log line below;
        // 4194305 is the window that had the focus at the stop.
        f.focus.window = 0x600002;
        ASSERT_TRUE(waitForEvents([&] { return !f.store.history().isEmpty(); }, 10s));
        // Not even the shortcut is sent, since it would paste the dictated text into a window the
        // user did not dictate to.
        EXPECT_EQ(f.pasteKeystroke.posts(), 0);
        EXPECT_EQ(s.statusMessage(), QStringLiteral("识别完成，但写入当前光标失败。"));
        EXPECT_EQ(f.store.history().constFirst().status, VoiceHistoryStatus::failed);
        EXPECT_TRUE(f.logged(QStringLiteral("inject denied: focus moved from window 4194305 to 6291458")));
    }
}

// However long a text, the log holds it once and cut, and the log itself moves
// aside at its bound.
TEST(NativeSpeechFinalization, TheLogHoldsALongTextOnceCutAndStaysWithinItsBound)
{
    Fixture f;
    f.make();
    const QString text(20000, QLatin1Char('w'));
    f.dictate(text);
    f.scheduler.runDue();
    const QStringList lines = f.logLines();
    // Only the "finalize begin" line carries the text; the success line refers to it as (rawText),
    // which keeps a long dictation from filling the log.
    EXPECT_EQ(lines.filter(QStringLiteral("wwww")).size(), 1) << "the text once";
    // The extra 60 characters leave room for what a log line holds besides its message.
    for (const QString& line : lines)
        EXPECT_LE(line.size(), VoiceLogBounds::kMessageCharacters + 60) << qPrintable(line.left(80));
    // The excerpt ends with an ellipsis and the full length, so the log still tells how long the
    // text was.
    EXPECT_TRUE(f.logged(QStringLiteral("finalize begin reason=final_result bypass=true rawText=")
                         + QString(VoiceLogBounds::kExcerptCharacters, QLatin1Char('w')) + QStringLiteral("…（共 20000 字）")));

    // 1200 messages of 2000 characters are 2,400,000 before any cutting, enough to push the log
    // past its bound.
    for (int i = 0; i < 1200; ++i)
        f.service->appendDiagnostic(QString(2000, QLatin1Char('x')));
    // The sizes below are read from the disk, so lines not yet written out have to be flushed
    // first.
    TextLog::open(Paths::nativeSpeechLog())->flush();
    EXPECT_LE(QFileInfo(Paths::nativeSpeechLog()).size(), qint64(VoiceLogBounds::kFileBytes));
    // The older lines are moved to the ".1" file, which proves that the bound was really reached
    // and the check above did not pass on a short log.
    EXPECT_TRUE(QFileInfo::exists(Paths::nativeSpeechLog() + QStringLiteral(".1")));
}
