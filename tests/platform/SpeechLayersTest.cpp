/*
 * Checks the scripted speech recognizer and the Qt microphone access. The recognizer tests fill
 * its script, start a task and drive a ManualScheduler by hand, so scripted answers reach the
 * callbacks only when runDue() follows endAudio(). The microphone test compares the answer to a
 * request with the status read before it.
 */
#include "foundation/ManualScheduler.h"
#include "media/QtMicrophoneAccess.h"
#include "platform/ScriptedSpeechRecognizer.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using Result = SpeechRecognitionTask::Result;

TEST(ScriptedSpeechRecognizer, TakesAudioFromAnyThreadAndAnswersOnlyAfterItsEnd)
{
    ManualScheduler scheduler;
    ScriptedSpeechRecognizer recognizer(scheduler);
    recognizer.script = {Result{"hello", false}, Result{"hello world", true}};
    QList<Result> results;
    auto task = recognizer.start(QLocale(QLocale::English), {[&](const Result& r) { results << r; }, {}});
    ASSERT_TRUE(task);

    std::vector<std::thread> capture;
    // Four threads append to one task at once. The size at the end must be 4 * 100 * 2048 = 819200
    // bytes, so a lost append shows.
    for (int i = 0; i < 4; ++i)
        capture.emplace_back([&task] {
            for (int n = 0; n < 100; ++n)
                task->appendAudio(QByteArray(2048, '\0'));
        });
    for (auto& t : capture)
        t.join();
    scheduler.runDue();
    EXPECT_TRUE(results.isEmpty());

    task->endAudio();
    // These 2 bytes come after the end and must not count in the size checked below.
    task->appendAudio(QByteArray(2, '\1'));
    EXPECT_TRUE(results.isEmpty()) << "results come later, never inside endAudio";
    scheduler.runDue();
    EXPECT_EQ(results, (QList<Result>{{"hello", false}, {"hello world", true}}));
    EXPECT_EQ(recognizer.lastTask()->audio().size(), 4 * 100 * 2048);
}

TEST(ScriptedSpeechRecognizer, CancelStopsEveryAnswer)
{
    ManualScheduler scheduler;
    ScriptedSpeechRecognizer recognizer(scheduler);
    recognizer.script = {Result{"a", false}, QStringLiteral("boom")};
    int answers = 0;
    auto task = recognizer.start(QLocale(), {[&](const Result&) { ++answers; }, [&](const QString&) { ++answers; }});
    task->endAudio();
    // Cancelling between endAudio() and runDue() covers answers that may already be queued;
    // deliver() below then tries one directly.
    task->cancel();
    scheduler.runDue();
    recognizer.lastTask()->deliver({"late", true});
    EXPECT_EQ(answers, 0);
}

TEST(QtMicrophoneAccess, IsNeverUndecidedAndARequestAnswersWhatAReadGives)
{
    QtMicrophoneAccess access;
    const MicrophoneAccess::Status status = access.status();
    EXPECT_TRUE(status == MicrophoneAccess::Status::Authorized || status == MicrophoneAccess::Status::Denied);
    // Starts empty, so a request that gives no answer within the call fails too: an empty optional
    // equals neither true nor false.
    std::optional<bool> granted;
    access.requestAccess([&](bool g) { granted = g; });
    EXPECT_EQ(granted, status == MicrophoneAccess::Status::Authorized);
}
