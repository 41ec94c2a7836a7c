// What was said is kept until its text is in: a recording whose transcription
// failed waits in the history with its cause, its retry sends the same audio, and
// a quit leaves it for the next start.
#include "voice/NativeSpeechTranscriptionService.h"

#include "platform/WavFile.h"
#include "support/SpeechServiceFixture.h"
#include "support/WaitUntil.h"
#include "voice/DictationBounds.h"
#include "voice/VoiceHistoryStatus.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Service = NativeSpeechTranscriptionService;
using Result = SpeechRecognitionTask::Result;

namespace {

// A speech service with the short-press clean-up off and permissions already read, plus access to
// the audio files its store keeps on disk.
struct KeptFixture : SpeechServiceFixture {
    // The length is given because the bytes contain zeros, at which a plain C string would end. 6
    // bytes repeated 3000 times make 18,000 bytes, or 9,000 samples of 16 bits.
    const QByteArray said = QByteArray("\x10\x00\x20\x00\x30\x00", 6).repeated(3000);

    KeptFixture()
    {
        defaults->setBool(Service::kShortPressQivTypeKey, false);
        makeService();
        service->performPermissionRead(false);
    }

    // A short press that heard `said` and was stopped, its recognition failing so.
    void failedDictation(const QString& error)
    {
        // The first toggle starts the recording and the second stops it, so the error reaches a
        // recording that is already complete.
        service->toggleRecordingFromVoiceKey();
        audio.feed(said);
        service->toggleRecordingFromVoiceKey();
        pocketsphinx->lastTask()->fail(error);
    }

    QString folder() const { return home.file(QStringLiteral("recordings")); }
    QStringList files() const
    {
        // Waits for the folder's outstanding file work; without it the listing could miss a write
        // or a removal that was just asked for.
        store.recordings().waitForDone();
        return QDir(folder()).entryList(QDir::Files);
    }
    // Returns the bare samples without the WAV header, so they compare directly with what was fed.
    // A file that cannot be opened gives an empty array, which never equals `said`.
    QByteArray keptAudio(const QString& name) const
    {
        store.recordings().waitForDone();
        QFile file(folder() + QLatin1Char('/') + name);
        return file.open(QIODevice::ReadOnly) ? WavFile::samples16kMono(file.readAll()) : QByteArray();
    }
    // The newest entry, since history is listed newest first. It needs a non-empty history, so
    // check the size before calling it.
    const VoiceHistoryEntry& first() const { return store.history().constFirst(); }
};

}  // namespace

TEST(DictationRecordingKept, AFailureKeepsTheRecordingWithItsCauseAndTheRetrySendsItAgain)
{
    KeptFixture f;
    f.failedDictation(QStringLiteral("转写服务拒绝了密钥（HTTP 401）"));
    // The entry is there at once, with the cause, and stays the only one.
    ASSERT_EQ(f.store.history().size(), 1);
    EXPECT_EQ(f.first().status, VoiceHistoryStatus::failed);
    EXPECT_EQ(f.first().cause, QStringLiteral("转写服务拒绝了密钥（HTTP 401）"));
    EXPECT_TRUE(f.first().text.isEmpty());
    // Lets timers left over from the stopped recording run out, as one of them could add a second
    // entry.
    f.scheduler.advance(5s);
    EXPECT_EQ(f.store.history().size(), 1) << "no \"nothing heard\" comes after the failure";
    ASSERT_FALSE(f.first().recording.isEmpty());
    // Compares the whole listing, so a stray second file fails as much as a missing one.
    EXPECT_EQ(f.files(), QStringList{f.first().recording});
    EXPECT_EQ(f.keptAudio(f.first().recording), f.said);

    // The retry sends the very same audio, and fails again: the new cause is kept.
    const QString id = VoiceInputStoreFile::idText(f.first().id);
    ASSERT_TRUE(f.service->retryDictation(id));
    EXPECT_EQ(f.service->retryingEntryId(), id);
    EXPECT_FALSE(f.service->retryDictation(id)) << "one at a time";
    // The retry's task appears only after the event loop has turned. Two tasks are the dictation
    // and this retry, and waiting for the end of the audio makes sure that all of it was handed
    // over before it is compared.
    ASSERT_TRUE(waitForEvents([&] { return f.pocketsphinx->tasks().size() == 2 && f.pocketsphinx->lastTask()->audioEnded(); }, 10s));
    EXPECT_EQ(f.pocketsphinx->lastTask()->audio(), f.said);
    f.pocketsphinx->lastTask()->fail(QStringLiteral("转写服务 30 秒内没有回应"));
    EXPECT_TRUE(f.service->retryingEntryId().isEmpty());
    EXPECT_EQ(f.first().cause, QStringLiteral("转写服务 30 秒内没有回应"));
    // A failed retry goes on using the file it has and does not store a second copy.
    EXPECT_EQ(f.files().size(), 1);

    // Once more, and the text comes: the entry holds it, the clipboard too, the audio goes.
    ASSERT_TRUE(f.service->retryDictation(id));
    ASSERT_TRUE(waitForEvents([&] { return f.pocketsphinx->tasks().size() == 3 && f.pocketsphinx->lastTask()->audioEnded(); }, 10s));
    EXPECT_EQ(f.pocketsphinx->lastTask()->audio(), f.said);
    // The second field marks the result as final, which is what ends the retry.
    f.pocketsphinx->lastTask()->deliver(Result{QStringLiteral("你好世界"), true});
    // The retry fills in the existing entry instead of adding one.
    ASSERT_EQ(f.store.history().size(), 1);
    EXPECT_EQ(f.first().text, QStringLiteral("你好世界"));
    EXPECT_EQ(f.first().status, VoiceHistoryStatus::ok);
    EXPECT_TRUE(f.first().cause.isEmpty());
    EXPECT_EQ(f.clipboard.text(), QStringLiteral("你好世界"));
    // A retried text is left on the clipboard for the user to paste, not typed into the focused
    // window.
    EXPECT_EQ(f.service->statusMessage(), QStringLiteral("已复制，按 Ctrl+V 粘贴。"));
    EXPECT_TRUE(f.files().isEmpty());
}

TEST(DictationRecordingKept, ARecordingWhoseTextCameIsNotKept)
{
    KeptFixture f;
    f.service->toggleRecordingFromVoiceKey();
    f.audio.feed(f.said);
    f.pocketsphinx->lastTask()->deliver(Result{QStringLiteral("hello"), false});
    f.service->toggleRecordingFromVoiceKey();
    // The final result is empty, so the text is the partial "hello" heard before the stop.
    f.pocketsphinx->lastTask()->deliver(Result{QString(), true});
    // The typing waits for the next scheduler turn, and the entry is looked at after it.
    f.scheduler.runDue();
    ASSERT_EQ(f.store.history().size(), 1);
    EXPECT_TRUE(f.first().recording.isEmpty());
    EXPECT_TRUE(f.files().isEmpty());
}

TEST(DictationRecordingKept, DeletingTheEntryOrARetentionOfNeverRemovesTheAudio)
{
    {
        KeptFixture f;
        f.failedDictation(QStringLiteral("x"));
        ASSERT_EQ(f.files().size(), 1);
        f.store.removeHistoryEntry(f.first().id);
        EXPECT_TRUE(f.files().isEmpty());
    }
    {
        KeptFixture f;
        // Set before the failure, so the entry is never listed; its audio must not stay behind
        // without an entry that could delete it.
        f.store.setRetention(VoiceHistoryRetention::never);
        f.failedDictation(QStringLiteral("x"));
        EXPECT_TRUE(f.store.history().isEmpty());
        EXPECT_TRUE(f.files().isEmpty());
    }
}

// A recording still waiting for its text at the quit, or still running, is kept,
// and the next start lists it as failed, ready for a retry.
TEST(DictationRecordingKept, WhatAQuitInterruptsIsThereAtTheNextStart)
{
    for (const bool stopped : {true, false}) {
        SCOPED_TRACE(stopped ? "waiting for its text" : "still recording");
        KeptFixture f;
        f.service->toggleRecordingFromVoiceKey();
        f.audio.feed(f.said);
        if (stopped)
            f.service->toggleRecordingFromVoiceKey();
        // Has to come before the service is destroyed, as the service holds the unfinished
        // recording.
        f.service->keepUnfinishedRecording();
        // Only the service goes; the fixture's store lives on and is still used to look into the
        // folder.
        f.service.reset();
        ASSERT_EQ(f.files().size(), 1);

        // A second store on the same JSON file plays the next start. Its entry appears only after
        // events have been processed, hence the wait.
        VoiceInputStore next{VoiceInputStore::Options{f.home.file(QStringLiteral("voice-input-store.json")),
                                                      &f.scheduler.clock(), {}}};
        ASSERT_TRUE(waitForEvents([&] { return next.history().size() == 1; }, 10s));
        const VoiceHistoryEntry& left = next.history().constFirst();
        EXPECT_EQ(left.status, VoiceHistoryStatus::failed);
        EXPECT_EQ(left.cause, VoiceInputStore::kLeftByEarlierRunCause);
        EXPECT_EQ(left.recording, f.files().value(0));
        EXPECT_EQ(f.keptAudio(left.recording), f.said);
    }
}

TEST(DictationRecordingKept, ARecordingStopsAtItsBoundAndTheKeptOnesStayWithinTheirs)
{
    KeptFixture f;
    f.service->toggleRecordingFromVoiceKey();
    // Seconds times samples per second times 2 bytes per sample; at 16,000 samples a second, each
    // minute takes 1,920,000 bytes.
    const qsizetype bound = qsizetype(DictationBounds::kRecordingSeconds) * AudioSource::kSampleRate * 2;
    // Stops one chunk short of the bound, where the recording must still run. The two chunks fed
    // next would end one chunk beyond it, so the excess must not reach the recogniser.
    f.audio.feed(QByteArray(bound - AudioSource::kBytesPerChunk, '\1'));
    EXPECT_TRUE(f.service->isRecording());
    f.audio.feed(QByteArray(2 * AudioSource::kBytesPerChunk, '\1'));
    ASSERT_TRUE(waitForEvents([&] { return !f.service->isRecording(); }, 10s)) << "the bound ends the recording";
    EXPECT_LE(f.pocketsphinx->lastTask()->audio().size(), bound);
    EXPECT_TRUE(f.pocketsphinx->lastTask()->audioEnded());

    // A store that keeps little: the oldest failed entries give their audio up first.
    VoiceInputStore::Options options{f.home.file(QStringLiteral("small.json")), &f.scheduler.clock(), {},
                                     f.home.file(QStringLiteral("small"))};
    // Room for exactly two recordings of 1000 bytes, counted as files and so with what fileBytes()
    // adds to the samples.
    options.keptRecordingBytes = 2 * VoiceRecordingFolder::fileBytes(1000);
    VoiceInputStore small(options);
    for (int n = 0; n < 3; ++n) {
        const QString name = VoiceRecordingFolder::nameFor(QUuid::createUuid());
        // The shared name ties the audio to the entry added next.
        small.keepRecording(name, QByteArray(1000, char(n)));
        small.appendFailedDictation(QStringLiteral("failed %1").arg(n), name);
    }
    QStringList kept;
    for (const VoiceHistoryEntry& entry : small.history())
        kept << (entry.recording.isEmpty() ? QStringLiteral("-") : entry.cause);
    // Newest first: the third recording pushed out the audio of "failed 0", but its entry stays in
    // the history, shown here as "-".
    EXPECT_EQ(kept, QStringList({"failed 2", "failed 1", "-"}));
    small.recordings().waitForDone();
    EXPECT_EQ(QDir(f.home.file(QStringLiteral("small"))).entryList(QDir::Files).size(), 2);
}
