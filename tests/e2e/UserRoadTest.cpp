// The roads a user takes through the whole application, each on the X display
// under the sanitizers: a fresh desktop (DesktopSession) with the simulated
// keyboard, and the built application with a user on one journey through it
// (tests/e2e/journey). A road fails on a fault its journey finds, a crash, a
// sanitizer report or a Qt or QML warning in the log, or on what it finds outside
// the application afterwards (the keyboard's frames, the files of the home).
#include "../studio/DefaultConfigurationFrames.h"
#include "UserRoad.h"
#include "journey/StudioEdits.h"

#include "keyboard/QivletCommand.h"
#include "studio/QivletStudioViewModel.h"
#include "support/BackgroundProgram.h"
#include "support/BuiltProgram.h"
#include "support/SpokenAudio.h"
#include "support/StubHttpServer.h"
#include "journey/VoiceFailureCauses.h"
#include "platform/WavFile.h"
#include "voice/SpeechRecognizerCatalog.h"
#include "voice/TranscriptionSpeechRecognizer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

QByteArray lineOf(const QByteArray& frame) { return frame.toHex(' ').toUpper(); }

TEST_F(UserRoad, FirstStartLeadsThroughTheOnboardingToTheStudioOnTheKeyboard)
{
    takeJourney(session, QStringLiteral("first-start"));
    // The keyboard as it ships: the Claude Code mode's reject key, Down, Down, Return,
    // was written to Escape by itself and saved.
    const QByteArrayList frames = session.keyboardFrames();
    const QByteArrayList rejectKey{"AA BB 73 74 00 02 CC DD", "AA BB 73 73 00 02 29 CC DD", "AA BB 73 75 00 02 4E 6F CC DD",
                                   "AA BB 04 CC DD"};
    const qsizetype at = frames.indexOf(rejectKey.first());
    ASSERT_GE(at, 0) << frames.join('\n').toStdString();
    EXPECT_EQ(frames.mid(at, rejectKey.size()), rejectKey) << frames.join('\n').toStdString();
}


TEST_F(UserRoad, StudioEditsReachTheKeyboardAndOpenAgainAsWritten)
{
    returningUser(session);
    // A first-generation keyboard, whose light bar takes an effect per state.
    applicationDefaults()->setString(QLatin1String(QivletStudioViewModel::kPreviewGenerationKey), QStringLiteral("zv1"));
    takeJourney(session, QStringLiteral("studio-edit"));

    // The configuration's frames in their order, with the journey's three changes.
    using namespace DefaultConfigurationFrames;
    QList<QByteArray> frames = defaultConfigurationFrames();
    frames[4] = hex("AA BB 73 73 00 01 E0 0E CC DD");
    frames[5] = hex("AA BB 73 75 00 01 " + ascii(StudioEdits::description) + " CC DD");
    frames[48] = hex("AA BB 84 00 0A 10 0C 0B 03 06 0C 05 00 CC DD");
    QByteArrayList expected;
    for (const QByteArray& frame : frames)
        expected << lineOf(frame);
    // What the keyboard received from the write's first frame on; the link's periodic
    // status queries may come in after it.
    QByteArrayList received = session.keyboardFrames();
    ASSERT_TRUE(received.contains(expected.first())) << received.join('\n').toStdString();
    received = received.mid(received.indexOf(expected.first()));
    const QByteArrayList after = received.mid(expected.size());
    received = received.mid(0, expected.size());
    EXPECT_EQ(received.join('\n').toStdString(), expected.join('\n').toStdString());
    const QByteArray statusQuery = lineOf(QivletCommand::queryDeviceStatus());
    EXPECT_EQ(after.count(statusQuery), after.size()) << after.join('\n').toStdString();

    takeJourney(session, QStringLiteral("studio-reopen"));
}

// A write that failed, and the application killed before it was tried again: started
// again, the studio still marks and counts what is unwritten, and its write sends it
// all, the display's new speed with it.
TEST_F(UserRoad, AFailedWriteIsStillToBeWrittenAfterTheApplicationWasKilled)
{
    returningUser(session);
    applicationDefaults()->setString(QLatin1String(QivletStudioViewModel::kPreviewGenerationKey), QStringLiteral("zv1"));
    const DesktopSession::Run killed = session.run(QStringLiteral("qivlet-journey"), {QStringLiteral("studio-write-fails")});
    const std::string log = killed.log.right(20000).toStdString();
    EXPECT_TRUE(DesktopSession::faultsIn(killed.log).isEmpty()) << log;
    ASSERT_TRUE(killed.log.contains("the application is killed")) << log;
    EXPECT_EQ(killed.exitStatus, QProcess::CrashExit) << log;

    ASSERT_TRUE(session.keyboardCommand({QStringLiteral("fault"), QStringLiteral("clear")}));
    const qsizetype before = session.keyboardFrames().size();
    takeJourney(session, QStringLiteral("studio-write-after-restart"));
    const QByteArrayList frames = session.keyboardFrames().mid(before);
    // The first mode's animation at 13 frames a second (76 ms apart), and the key's description.
    QByteArrayList updates;
    for (const QByteArray& frame : frames)
        if (frame.startsWith("AA BB 82 00 "))
            updates << frame;
    ASSERT_EQ(updates.size(), 1) << frames.join('\n').toStdString();
    EXPECT_TRUE(updates.first().endsWith(" 4C 00 CC DD")) << updates.first().toStdString();
    EXPECT_TRUE(frames.contains(lineOf(QivletCommand::frame(QivletCommand::Byte::key, QByteArray::fromHex("750000") + "D4"))))
        << frames.join('\n').toStdString();
}

TEST_F(UserRoad, TheLinkageLightsTheKeyboardForClaudeCodeAndFollowsTheLever)
{
    returningUser(session);
    // Claude Code's own settings, as it leaves them.
    session.home.write(QStringLiteral(".claude/settings.json"), R"({"model": "opus"})");
    takeJourney(session, QStringLiteral("agent-linkage"));

    // Claude Code's settings run the built hook command for its events ...
    const QJsonObject settings = QJsonDocument::fromJson(session.home.read(QStringLiteral(".claude/settings.json"))).object();
    EXPECT_EQ(settings.value(QLatin1String("model")), QStringLiteral("opus"));
    const QJsonObject hooks = settings.value(QLatin1String("hooks")).toObject();
    const QString hookCommand = QLatin1Char('\'') + BuiltProgram::path(QStringLiteral("qivletconfig-agent")) + QStringLiteral("' hook ");
    for (const char* event : {"PreToolUse", "PermissionRequest"})
        EXPECT_TRUE(QJsonDocument(hooks.value(QLatin1String(event)).toArray()).toJson().contains((hookCommand + QLatin1String(event)).toUtf8()))
            << event << QJsonDocument(hooks).toJson().constData();
    // ... the service manager was asked to enable the agent's unit, which runs the
    // daemon on the session's socket ...
    const QStringList calls = session.serviceCalls();
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const QString& call) { return call.startsWith(QStringLiteral("--user enable --now ")); }))
        << qPrintable(calls.join(QLatin1Char('\n')));
    const QByteArray unit = session.home.read(QStringLiteral(".config/systemd/user/lab.morvu.qivletconfig.agent.service"));
    EXPECT_TRUE(unit.contains("\"--socket\" \"" + session.agentSocket.toUtf8() + "\"")) << unit.constData();
    // ... and the daemon lit the keyboard for the tool's use.
    EXPECT_TRUE(session.keyboardFrames().contains("AA BB 90 03 CC DD")) << session.serviceLog().constData();
}

TEST_F(UserRoad, ARenamedKeyboardIsFoundAgainAfterARestartAndItsLeverMovesOpenNoWindow)
{
    returningUser(session);
    takeJourney(session, QStringLiteral("keyboard-rename"));
    const QByteArrayList frames = session.keyboardFrames();
    EXPECT_TRUE(frames.contains(lineOf(QivletCommand::changeName(QStringLiteral("Qivlet Desk"))))) << frames.join('\n').toStdString();
    EXPECT_FALSE(frames.contains(lineOf(QivletCommand::changeName(QStringLiteral("Walk Board")))));
    // Another computer renames it to a name only its identity finds.
    ASSERT_TRUE(session.keyboardCommand({QStringLiteral("name"), QStringLiteral("Walk Board")}));
    takeJourney(session, QStringLiteral("keyboard-found-again"));
}

// A desktop without a user instance of systemd: the linkage says why at once, and
// what to do; a press installs the hooks and no unit, and the keyboard, shown so,
// stays with the application.
TEST_F(UserRoad, WithoutAUserSystemdTheLinkageSaysWhyAtOnceAndTheKeyboardStaysWithTheApplication)
{
    session.setServiceManager(DesktopSession::ServiceManager::unreachable);
    returningUser(session);
    takeJourney(session, QStringLiteral("agent-linkage-without-systemd"));
    const QStringList calls = session.serviceCalls();
    EXPECT_TRUE(calls.contains(QStringLiteral("--user show-environment"))) << qPrintable(calls.join(QLatin1Char('\n')));
    EXPECT_FALSE(calls.contains(QStringLiteral("--user daemon-reload"))) << "no unit to reload";
    EXPECT_FALSE(session.home.exists(QStringLiteral(".config/systemd/user/lab.morvu.qivletconfig.agent.service")));
}

// The same desktop with the daemon started by hand, as scripts/run does: one press
// of 一键启用联动 is enough for that daemon to hold the keyboard.
TEST_F(UserRoad, WithoutAUserSystemdOnePressHandsTheKeyboardToADaemonStartedByHand)
{
    session.setServiceManager(DesktopSession::ServiceManager::unreachable);
    returningUser(session);
    session.home.write(QStringLiteral(".claude/settings.json"), "{}");
    BackgroundProgram daemon(QStringLiteral("qivletconfig-agent"), {QStringLiteral("--socket"), session.agentSocket},
                             session.environment());
    ASSERT_TRUE(daemon.start("] 监听 Unix socket: ")) << daemon.output().constData();
    takeJourney(session, QStringLiteral("agent-linkage-hand-started"));
    EXPECT_TRUE(daemon.running()) << daemon.output().right(4000).constData();
    EXPECT_FALSE(session.home.exists(QStringLiteral(".config/systemd/user/lab.morvu.qivletconfig.agent.service")));
}

// The same on a keyboard as it ships, which the studio never wrote: its Claude Code
// reject key plays Down, Down, Return (Claude Code's "Yes, and switch to auto mode")
// until it is written; the one press leaves it on Escape, saved, and only then reads ready.
TEST_F(UserRoad, OnAKeyboardAsItShipsOnePressOfTheLinkageLeavesItsClaudeRejectKeyRefusing)
{
    session.setServiceManager(DesktopSession::ServiceManager::unreachable);
    onboardedUser(session);
    BackgroundProgram daemon(QStringLiteral("qivletconfig-agent"), {QStringLiteral("--socket"), session.agentSocket},
                             session.environment());
    ASSERT_TRUE(daemon.start("] 监听 Unix socket: ")) << daemon.output().constData();
    takeJourney(session, QStringLiteral("linkage-on-a-keyboard-as-it-ships"));
    const QByteArrayList frames = session.keyboardFrames();
    const qsizetype escape = frames.indexOf("AA BB 73 73 00 02 29 CC DD");
    ASSERT_GE(escape, 0) << frames.join('\n').toStdString();
    // Written by the daemon at its connection, or by the studio, and saved.
    EXPECT_EQ(frames.mid(escape - 1, 3),
              (QByteArrayList{"AA BB 73 74 00 02 CC DD", "AA BB 73 73 00 02 29 CC DD", "AA BB 73 75 00 02 4E 6F CC DD"}));
    EXPECT_GT(frames.indexOf("AA BB 04 CC DD", escape), escape) << frames.join('\n').toStdString();
    EXPECT_TRUE(daemon.running()) << daemon.output().right(4000).constData();
}

TEST_F(UserRoad, TheVoiceKeyDictatesIntoTheFocusedFieldAndTheHistoryListsIt)
{
    returningUser(session);
    // A desktop that speaks English, whose microphone hears a spoken phrase.
    const QString phrase = spokenWave(QStringLiteral("hello world this is a test"), session.home.path());
    if (phrase.isEmpty())
        GTEST_SKIP() << "flite is not installed";
    session.setVariable(QStringLiteral("QIVLET_AUDIO_INPUT"), phrase);
    session.setVariable(QStringLiteral("LANGUAGE"), QStringLiteral("en_US"));
    takeJourney(session, QStringLiteral("voice-dictation"));
}

namespace {

// The recording a request to the transcription server carries.
QByteArray sentAudio(const StubHttpServer::Request& request)
{
    const QByteArray type = request.header("Content-Type");
    const QByteArray boundary = "\r\n--" + type.mid(type.indexOf("boundary=") + 9);
    const qsizetype file = request.body.indexOf("filename=\"audio.wav\"");
    const qsizetype start = request.body.indexOf("\r\n\r\n", file) + 4;
    return WavFile::samples16kMono(request.body.mid(start, request.body.indexOf(boundary, start) - start));
}

}  // namespace

// A transcription server that fails in each way a server fails: every dictation is
// kept at once with its cause, a reply of 200 MB costs no memory, the retry sends
// the very recording again; one the program's quit interrupts is there at the next
// start, and its retry sends it too.
TEST_F(UserRoad, AFailedTranscriptionKeepsItsRecordingAndTheRetrySendsTheSameOne)
{
    returningUser(session);
    StubHttpServer server;
    const QByteArray path = "/v1/audio/transcriptions";
    using Answer = StubHttpServer::Answer;
    const auto text = [](const QString& words) { return Answer::json(200, R"({"text":")" + words.toUtf8() + R"("})"); };
    const QList<Answer> failures{Answer::json(500, R"({"error":"boom"})"), Answer::json(401, R"({"error":"key"})"),
                                 Answer::html(200, "<html><body>Sign in</body></html>"),
                                 Answer::cutOff(R"({"text":"cut)", 4096), Answer::stream(200LL * 1024 * 1024)};
    ASSERT_EQ(failures.size(), VoiceFailureCauses::inOrder().size());
    server.answerInTurn(path, failures + QList<Answer>{text(VoiceFailureCauses::retriedText()), Answer::silent()});
    auto defaults = applicationDefaults();
    defaults->setString(QLatin1String(SpeechRecognizerCatalog::kChoiceKey), QString::fromLatin1(TranscriptionSpeechRecognizer::kIdentifier));
    defaults->setString(QLatin1String(TranscriptionSpeechRecognizer::kBaseURLKey), server.baseUrl());
    const QString microphone = session.home.file(QStringLiteral("microphone.wav"));
    {
        QFile wave(microphone);
        ASSERT_TRUE(wave.open(QIODevice::WriteOnly));
        wave.write(WavFile::of16kMono(QByteArray(16000, '\1')));
    }
    session.setVariable(QStringLiteral("QIVLET_AUDIO_INPUT"), microphone);
    QByteArray log;
    takeJourney(session, QStringLiteral("voice-failures-are-kept"), &log);
    for (const QByteArray& line : log.split('\n'))
        if (line.contains("resident memory"))
            RecordProperty("memory", line.trimmed().toStdString());

    // Each recording whole; the retry sent the one it retried, not what the
    // microphone hears now. (The last dictation's request may not have left before the quit.)
    const QList<StubHttpServer::Request>& requests = server.requests();
    ASSERT_GE(requests.size(), failures.size() + 1);
    for (qsizetype n = 0; n < failures.size(); ++n)
        EXPECT_EQ(sentAudio(requests[n]), VoiceFailureCauses::spokenAt(int(n))) << "recording " << n;
    EXPECT_EQ(sentAudio(requests[failures.size()]), VoiceFailureCauses::spokenAt(int(failures.size() - 1)));
    // Nothing of the 200 MB reply was stored.
    EXPECT_LT(QFileInfo(Paths::voiceInputStoreFile()).size(), 16 * 1024);
    EXPECT_LT(QFileInfo(Paths::nativeSpeechLog()).size(), 1024 * 1024);
    RecordProperty("logs", QStringLiteral("native-speech.log %1 bytes, voice-input-store.json %2 bytes")
                               .arg(QFileInfo(Paths::nativeSpeechLog()).size())
                               .arg(QFileInfo(Paths::voiceInputStoreFile()).size())
                               .toStdString());

    server.answer(path, text(VoiceFailureCauses::textAfterTheQuit()));
    const qsizetype sent = requests.size();
    takeJourney(session, QStringLiteral("voice-recording-kept-over-a-quit"));
    ASSERT_EQ(requests.size(), sent + 1);
    EXPECT_EQ(sentAudio(requests.last()), VoiceFailureCauses::spokenAt(int(failures.size())))
        << "the recording the quit interrupted, sent again";
    EXPECT_TRUE(QDir(QFileInfo(Paths::voiceInputStoreFile()).absolutePath() + QStringLiteral("/recordings"))
                    .entryList(QDir::Files)
                    .size() == failures.size() - 1)
        << "the retried recordings are gone, the others kept";
}

// The program runs until the user quits it: a failed write, the main window closed and
// opened again, the keyboard dropping, 完成编辑 and a refused write leave it running,
// however many copies other desktops of the account start.
TEST_F(UserRoad, AFailedWriteAfterTheMainWindowWasClosedAndReopenedLeavesTheProgramRunning)
{
    returningUser(session);
    takeJourney(session, QStringLiteral("write-fails-after-reopen"));
}

TEST_F(UserRoad, EndingTheEditingAfterAFailedWriteLeavesTheProgramRunning)
{
    returningUser(session);
    takeJourney(session, QStringLiteral("write-fails-then-editing-ends"));
}

TEST_F(UserRoad, AWriteRefusedWhileADaemonStartedByHandHoldsTheKeyboardLeavesTheProgramRunning)
{
    // The daemon started by hand on the session's socket; the service manager runs nothing.
    session.setServiceManager(DesktopSession::ServiceManager::inert);
    returningUser(session);
    BackgroundProgram daemon(QStringLiteral("qivletconfig-agent"), {QStringLiteral("--socket"), session.agentSocket},
                             session.environment());
    ASSERT_TRUE(daemon.start("] 监听 Unix socket: ")) << daemon.output().constData();
    takeJourney(session, QStringLiteral("write-refused-while-the-agent-holds"));
    EXPECT_TRUE(daemon.running()) << daemon.output().right(4000).constData();
}

}  // namespace
