/*
 * Checks the model behind the voice capsule: which face and text it shows, how long a commit stays
 * visible, what a drag reports and how the level bars move. The tests set the speech service's
 * recording flag, status and committed text, move the scheduler on, and read the model's
 * properties. Cancel, confirm and drag leave the model through four callbacks, which the fixture
 * counts or collects.
 */
#include "app/voice/VoiceInputFloatingHUDModel.h"

#include "support/SpeechServiceFixture.h"
#include "ui/FakeDesktopReduceMotion.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// The model comes last because it is built from the speech service, scheduler and reduceMotion
// before it, and its callbacks write into the counters above.
struct Capsule : SpeechServiceFixture {
    FakeDesktopReduceMotion reduceMotion;
    QList<QSizeF> moves;
    int dragEnds = 0;
    int cancels = 0;
    int confirms = 0;
    NativeSpeechTranscriptionService& speech = makeService();
    void takesAtOnce(bool atOnce) { pasteOffer.takesAtOnce = atOnce; }
    VoiceInputFloatingHUDModel model{speech,
                                     {[this] { ++cancels; }, [this] { ++confirms; },
                                      [this](QSizeF movement) { moves << movement; }, [this] { ++dragEnds; }},
                                     scheduler,
                                     reduceMotion};
};

}  // namespace

TEST(VoiceInputFloatingHUD, FaceFollowsRecordingStatusAndCommit)
{
    struct Case {
        const char* what;
        bool recording;
        QString status;
        QString committed;
        QString face;
        QString text;
    };
    // The rows with two signals at once fix the precedence: recording beats a commit, and a commit
    // beats a tidying status line. The recording face has no text of its own, so an empty text
    // alone does not mean hidden.
    const Case cases[] = {
        {"idle", false, "语音输入准备就绪。", "", "hidden", ""},
        {"recording", true, "本机语音转写录音中… 再按一次语音键结束。", "", "recording", ""},
        {"recording just after a commit", true, "", "你好", "recording", ""},
        {"stopping", false, "正在结束录音并整理文字…", "", "finalising", "Thinking"},
        {"committed", false, "已写入：你好", "你好", "recentlyFinished", "Done"},
        {"committed while a tidying line stays", false, "正在整理…", "你好", "recentlyFinished", "Done"},
        // The success line of a tidied text is no finalising line: the capsule goes away.
        {"tidied text written", false, "QivType 已整理并写入：你好", "", "hidden", ""},
        {"pasting", false, "准备粘贴…", "", "hidden", ""},
    };
    for (const Case& c : cases) {
        Capsule capsule;
        capsule.speech.setStatusMessage(c.status);
        capsule.speech.setLastCommittedText(c.committed);
        capsule.speech.setRecording(c.recording);
        EXPECT_EQ(capsule.model.face(), c.face) << c.what;
        EXPECT_EQ(capsule.model.faceText(), c.text) << c.what;
        EXPECT_EQ(capsule.model.isVisible(), c.face != "hidden") << c.what;
    }
}

TEST(VoiceInputFloatingHUD, DoneShowsFor1200MsFromTheFirstOfTwoCommits)
{
    Capsule capsule;
    capsule.speech.setLastCommittedText("第一句");
    EXPECT_EQ(capsule.model.faceText(), "Done");
    capsule.scheduler.advance(500ms);
    capsule.speech.setLastCommittedText("第二句");
    // This is 500 + 699 = 1199 ms after the first commit. The second one does not extend the time:
    // counted from it, Done would last until 1700.
    capsule.scheduler.advance(699ms);
    EXPECT_TRUE(capsule.model.recentlyFinished());
    capsule.scheduler.advance(1ms);
    EXPECT_FALSE(capsule.model.recentlyFinished());
    EXPECT_FALSE(capsule.model.isVisible());
    capsule.scheduler.advance(1s);  // the second commit's reset finds nothing to do
    EXPECT_FALSE(capsule.model.recentlyFinished());

    // Clearing the text (every start of a recording does) shows nothing.
    capsule.speech.setLastCommittedText("");
    EXPECT_FALSE(capsule.model.recentlyFinished());
}

// A text its window never took waits on the clipboard: the capsule says so, and
// how to paste it, long enough to be read.
TEST(VoiceInputFloatingHUD, ACopiedTextSaysWhereItIsInPlaceOfDone)
{
    Capsule capsule;
    capsule.takesAtOnce(false);
    capsule.speech.performPermissionRead(false);
    capsule.speech.toggleRecordingFromVoiceKey();
    capsule.pocketsphinx->lastTask()->deliver({QStringLiteral("abc"), false});
    capsule.speech.toggleRecordingFromVoiceKey();
    // The last result carries no text; abc from the earlier partial one is what there is to paste.
    capsule.pocketsphinx->lastTask()->deliver({QString(), true});
    // The text counts as not taken once this deadline has passed. From here the capsule is gone
    // after kCopiedFlashMs, which is what the two advances below add up to.
    capsule.scheduler.advance(FocusedWindowTyping::kPasteTakenDeadline);
    EXPECT_EQ(capsule.model.face(), "recentlyFinished");
    EXPECT_EQ(capsule.model.faceText(), "已复制");
    EXPECT_EQ(capsule.model.faceDetail(), "按 Ctrl+V 粘贴");
    capsule.scheduler.advance(std::chrono::milliseconds(VoiceInputFloatingHUDModel::kCommitFlashMs));
    EXPECT_TRUE(capsule.model.isVisible()) << "longer than a Done";
    capsule.scheduler.advance(std::chrono::milliseconds(VoiceInputFloatingHUDModel::kCopiedFlashMs
                                                        - VoiceInputFloatingHUDModel::kCommitFlashMs));
    EXPECT_FALSE(capsule.model.isVisible());
    EXPECT_EQ(capsule.model.faceDetail(), "");
}

TEST(VoiceInputFloatingHUD, DragReportsMovementsUpwardsPositive)
{
    Capsule capsule;
    capsule.model.dragChanged(0.5, 0.5);  // under a point: no drag yet
    EXPECT_TRUE(capsule.moves.isEmpty());
    // Translations count from the start of the drag, so a report is the difference to the one
    // before: 12 − 10 gives 2. The skipped half point is not lost, as the first report is the full
    // 10.
    capsule.model.dragChanged(10, 4);
    capsule.model.dragChanged(12, 4);
    EXPECT_EQ(capsule.moves, (QList<QSizeF>{QSizeF(10, -4), QSizeF(2, 0)}));
    capsule.model.dragEnded();
    EXPECT_EQ(capsule.dragEnds, 1);
    EXPECT_EQ(capsule.model.dragStartTranslation(), QSizeF(0, 0));
    // Without the reset the last translation (12, 4) would be taken off, giving (−15, 10).
    capsule.model.dragChanged(-3, -6);  // a new drag counts from zero
    EXPECT_EQ(capsule.moves.last(), QSizeF(-3, 6));

    capsule.model.cancel();
    capsule.model.confirm();
    EXPECT_EQ(capsule.cancels, 1);
    EXPECT_EQ(capsule.confirms, 1);
}

TEST(VoiceInputFloatingHUD, MeterWavesWhileRecordingAndStandsStillWithReducedMotion)
{
    // The wave at a known time: 5 + 14 × (0.5 + 0.5 × sin(8 s + 0.7 i)).
    EXPECT_DOUBLE_EQ(VoiceInputFloatingHUDModel::barHeight(0, 0, false), 12);
    // The wave peaks where 8 s + 0.7 equals asin(1), solved here for s, which gives 5 + 14 = 19.
    // Dividing by 8 and multiplying again may leave a rounding error, hence the tolerance.
    EXPECT_NEAR(VoiceInputFloatingHUDModel::barHeight(1, std::asin(1) / 8 - 0.7 / 8, false), 19, 1e-9);
    // Bar 6, the middle of 13, does not follow the wave: it is 18 here and again with reduced
    // motion.
    EXPECT_DOUBLE_EQ(VoiceInputFloatingHUDModel::barHeight(6, 123, false), 18);
    EXPECT_DOUBLE_EQ(VoiceInputFloatingHUDModel::secondsSinceReferenceDate(
                         QDateTime(QDate(2001, 1, 1), QTime(0, 1), QTimeZone::utc())),
                     60);

    Capsule capsule;
    capsule.speech.setRecording(true);
    const QList<qreal> first = capsule.model.barHeights();
    ASSERT_EQ(first.size(), 13);
    // A frame lasts 1000 / 24 ≈ 41.7 ms, so 42 is the least whole number of milliseconds that
    // holds one.
    capsule.scheduler.advance(42ms);  // one frame at 24 per second
    EXPECT_NE(capsule.model.barHeights(), first);
    for (qreal h : capsule.model.barHeights()) {
        EXPECT_GE(h, 5);
        EXPECT_LE(h, 19);
    }

    capsule.reduceMotion.setReduceMotion(true);
    QList<qreal> still(13, 8);
    still[6] = 18;
    EXPECT_EQ(capsule.model.barHeights(), still);
    capsule.scheduler.advance(1s);
    EXPECT_EQ(capsule.model.barHeights(), still);

    // Nothing ticks once the recording is over.
    capsule.reduceMotion.setReduceMotion(false);
    capsule.speech.setRecording(false);
    const QList<qreal> stopped = capsule.model.barHeights();
    capsule.scheduler.advance(1s);
    EXPECT_EQ(capsule.model.barHeights(), stopped);
}
