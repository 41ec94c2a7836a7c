/*
 * Feeds synthesized speech to a real recognizer and checks what its handlers receive: partial
 * results while audio arrives, one final result after the end, and nothing after a cancel. The
 * fixture turns one sentence into audio bytes, feed hands them over in pieces, and Heard collects
 * the deliveries. Results come in later, through the event loop, so the tests wait for them
 * instead of looking right after a call. A missing model or an unsupported language shows at once,
 * as a null task.
 */
#include "platform/PocketsphinxSpeechRecognizer.h"

#include "support/SpokenAudio.h"
#include "support/WaitUntil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Result = SpeechRecognitionTask::Result;

namespace {

const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

struct Heard {
    QList<Result> results;
    QStringList errors;

    SpeechRecognitionTask::Handlers handlers()
    {
        // Both lambdas hold the address of this Heard, so it must stay where it is, uncopied, for
        // as long as its task can deliver.
        return {[this](const Result& r) { results.append(r); }, [this](const QString& e) { errors.append(e); }};
    }
    bool hasFinal() const { return !results.isEmpty() && results.constLast().isFinal; }
};

// The installed model and flite's speech of one English sentence; skipped without either.
class SpokenEnglish : public ::testing::Test {
protected:
    void SetUp() override
    {
        pcm = spokenAudio(QStringLiteral("hello world this is a test"), folder.path());
        // A skip in SetUp also keeps the test body from running, so the bodies can count on a
        // ready recognizer and on audio that is not empty.
        if (!recognizer.isReady() || pcm.isEmpty())
            GTEST_SKIP() << "the English model or flite is not installed";
    }

    PocketsphinxSpeechRecognizer recognizer;
    QTemporaryDir folder;
    QByteArray pcm;
};

void feed(SpeechRecognitionTask& task, const QByteArray& pcm)
{
    // The last piece may be shorter: 5000 bytes go out as 2048, 2048 and 904.
    for (qsizetype at = 0; at < pcm.size(); at += 2048)
        task.appendAudio(pcm.mid(at, 2048));
}

}  // namespace

TEST(PocketsphinxSpeechRecognizer, EnglishOnlyAndReadyWithItsModel)
{
    QTemporaryDir empty;
    PocketsphinxSpeechRecognizer missing(empty.path());
    EXPECT_FALSE(missing.isReady());
    Heard heard;
    EXPECT_EQ(missing.start(kEnglish, heard.handlers()), nullptr);

    PocketsphinxSpeechRecognizer installed;
    EXPECT_EQ(installed.identifier(), QStringLiteral("pocketsphinx"));
    // Nothing has been started on this recognizer yet, so the longer grace applies; the next test
    // sees it drop once a task has run.
    EXPECT_EQ(installed.finalResultGrace(), 5000ms);
    EXPECT_TRUE(installed.supportsLocale(QLocale(QLocale::English, QLocale::UnitedKingdom)));
    EXPECT_FALSE(installed.supportsLocale(QLocale(QLocale::Chinese, QLocale::China)));
    EXPECT_EQ(installed.start(QLocale(QLocale::Chinese, QLocale::China), heard.handlers()), nullptr);
}

TEST_F(SpokenEnglish, PartialsWhileFedAndOneFinal)
{
    Heard heard;
    const std::shared_ptr<SpeechRecognitionTask> task = recognizer.start(kEnglish, heard.handlers());
    ASSERT_NE(task, nullptr);
    // Rounded down to whole pieces, so both halves are cut where one run would cut: 100000 bytes
    // give 50000, then 24 pieces, 49152 bytes.
    const qsizetype half = pcm.size() / 2 / 2048 * 2048;
    feed(*task, pcm.first(half));
    // The second half is held back until a partial is here, which proves that partials do not wait
    // for the end of the audio.
    ASSERT_TRUE(waitForEvents([&] { return !heard.results.isEmpty(); }, 60s));
    EXPECT_FALSE(heard.results.constFirst().isFinal);
    feed(*task, pcm.mid(half));
    task->endAudio();
    task->appendAudio(pcm);  // after the end: ignored
    ASSERT_TRUE(waitForEvents([&] { return heard.hasFinal(); }, 60s));

    EXPECT_TRUE(heard.errors.isEmpty());
    // Stops before the last result, so a second final anywhere earlier fails here, as does a
    // partial that repeats the one before it.
    for (qsizetype i = 0; i + 1 < heard.results.size(); ++i) {
        EXPECT_FALSE(heard.results[i].isFinal);
        EXPECT_FALSE(heard.results[i].text.isEmpty());
        if (i > 0) {
            EXPECT_NE(heard.results[i].text, heard.results[i - 1].text);
        }
    }
    // The model is in memory now: a stop waits the usual second.
    EXPECT_EQ(recognizer.finalResultGrace(), 1000ms);
    const QString final = heard.results.constLast().text;
    EXPECT_TRUE(final.contains(QStringLiteral("world this is a test"))) << final.toStdString();
}

TEST_F(SpokenEnglish, NothingArrivesAfterCancel)
{
    Heard cancelled;
    std::shared_ptr<SpeechRecognitionTask> first = recognizer.start(kEnglish, cancelled.handlers());
    feed(*first, pcm);
    first->endAudio();
    first->cancel();

    // One decoding thread, in order: once the next task's final is here, the first
    // one's deliveries have all been run.
    Heard next;
    const std::shared_ptr<SpeechRecognitionTask> second = recognizer.start(kEnglish, next.handlers());
    feed(*second, pcm);
    second->endAudio();
    ASSERT_TRUE(waitForEvents([&] { return next.hasFinal(); }, 60s));
    EXPECT_TRUE(cancelled.results.isEmpty());
    EXPECT_TRUE(cancelled.errors.isEmpty());
    EXPECT_TRUE(next.results.constLast().text.contains(QStringLiteral("world"))) << next.results.constLast().text.toStdString();
}
