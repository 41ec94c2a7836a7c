// The roads on which the keyboard must have one holder: two copies of the program on two
// displays of one user, a daemon that stops answering while the studio asks it for the
// keyboard, and the device page's owner choice both ways (see UserRoadTest.cpp for how a
// road goes).
#include "UserRoad.h"

#include "support/BackgroundProgram.h"
#include "support/BuiltProgram.h"
#include "support/WaitUntil.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>

namespace {

// The simulated keyboard's clients now, as its state says them.
int keyboardClients(const DesktopSession& session)
{
    const auto state = BuiltProgram::run(QStringLiteral("qivlet-keyboard-sim"),
                                         {QStringLiteral("--socket"), session.keyboardSocket, QStringLiteral("state")});
    const qsizetype at = state.standardOutput.indexOf("\"clients\":");
    if (at < 0)
        return -1;
    QByteArray digits;
    for (qsizetype i = at + 10; i < state.standardOutput.size() && std::isdigit(uchar(state.standardOutput[i])); ++i)
        digits += state.standardOutput[i];
    return digits.toInt();
}

// Another X display for the road's own, ended with the object.
class SecondDisplay {
public:
    SecondDisplay()
    {
        m_server.setProcessChannelMode(QProcess::SeparateChannels);
        // The server writes its display number to our end of its standard output.
        m_server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                                QStringLiteral("0"), QStringLiteral("1280x900x24"), QStringLiteral("-nolisten"),
                                                QStringLiteral("tcp")});
        waitUntil([&] {
            m_number += m_server.readAllStandardOutput();
            return m_number.contains('\n') || m_server.state() == QProcess::NotRunning;
        });
    }
    ~SecondDisplay()
    {
        m_server.terminate();
        m_server.waitForFinished(10000);
    }
    QString name() const { return m_number.contains('\n') ? QLatin1Char(':') + QString::fromLatin1(m_number.trimmed()) : QString(); }

private:
    QProcess m_server;
    QByteArray m_number;
};

// A returning user whose daemon was started by hand (no unit: the service manager acts on
// nothing), on the keyboard.
void returningUserWithADaemonRunByHand(DesktopSession& session, BackgroundProgram& daemon)
{
    session.setServiceManager(DesktopSession::ServiceManager::inert);
    returningUser(session);
    ASSERT_TRUE(daemon.start("] 监听 Unix socket: ")) << daemon.output().constData();
    ASSERT_TRUE(daemon.waitForOutput("通知通道已订阅")) << daemon.output().constData();
}

}  // namespace

// The first copy holds the keyboard; the second, on another display, connects nothing,
// says which copy holds it and refuses the write; the keyboard never has two clients.
// Once the first quits, the second takes the keyboard and its status line follows.
TEST_F(UserRoad, TwoCopiesOnTwoDisplaysHaveOneHolderAndTheSecondSaysWhich)
{
    returningUser(session);
    SecondDisplay second;
    ASSERT_FALSE(second.name().isEmpty()) << "no second X display";
    const QString first = qEnvironmentVariable("DISPLAY");
    // The first copy is ended by a signal: its display's GL driver, unloaded with its
    // window before the leak check, would leave leaks nobody can name (the journeys check
    // the application's own).
    QProcessEnvironment holderEnvironment = session.environment();
    const QString asan = holderEnvironment.value(QStringLiteral("ASAN_OPTIONS"));
    holderEnvironment.insert(QStringLiteral("ASAN_OPTIONS"), asan + (asan.isEmpty() ? "" : ":") + QStringLiteral("detect_leaks=0"));
    BackgroundProgram holder(QStringLiteral("QivletConfig"), {}, holderEnvironment);
    ASSERT_TRUE(holder.start());
    ASSERT_TRUE(waitUntil([&] { return keyboardClients(session) == 1; }, std::chrono::seconds(90)))
        << "the first copy never reached the keyboard:\n" << holder.output().right(4000).constData();

    session.setVariable(QStringLiteral("DISPLAY"), second.name());
    session.setVariable(QStringLiteral("QIVLET_JOURNEY_HOLDER_DISPLAY"), first);
    session.setVariable(QStringLiteral("QIVLET_JOURNEY_HOLDER_PID"), QString::number(holder.processId()));
    const QString shot = qEnvironmentVariable("QIVLET_ROAD_SHOTS");
    if (!shot.isEmpty())
        session.setVariable(QStringLiteral("QIVLET_JOURNEY_SHOT"), shot + QStringLiteral("/second-copy.png"));
    takeJourney(session, QStringLiteral("another-copy-holds-the-keyboard"));
    // The journey ended the first copy, and this one took the keyboard (then quit).
    EXPECT_EQ(holder.waitForExit(), 0) << "the first copy did not quit as asked:\n" << holder.output().right(4000).constData();
}

// The first copy hands the keyboard back to a daemon run by hand; the second, started
// after, says the daemon holds it and the first copy the editing, names the keyboard as
// last read, and tells of the first copy's save until its own next edit.
TEST_F(UserRoad, ACopyStartedAfterTheOtherHandedTheKeyboardBackSaysWhatIsSoNow)
{
    BackgroundProgram daemon(QStringLiteral("qivletconfig-agent"), {QStringLiteral("--socket"), session.agentSocket},
                             session.environment());
    ASSERT_NO_FATAL_FAILURE(returningUserWithADaemonRunByHand(session, daemon));
    SecondDisplay second;
    ASSERT_FALSE(second.name().isEmpty()) << "no second X display";
    session.setVariable(QStringLiteral("QIVLET_JOURNEY_OTHER_READY"), session.home.file(QStringLiteral("the-other-copy-looked")));
    const QString otherDone = session.home.file(QStringLiteral("the-other-copy-quit"));
    session.setVariable(QStringLiteral("QIVLET_JOURNEY_OTHER_DONE"), otherDone);
    BackgroundProgram holder(QStringLiteral("qivlet-journey"), {QStringLiteral("holder-hands-back-then-saves")},
                             session.environment());
    ASSERT_TRUE(holder.start());
    ASSERT_TRUE(waitUntil([&] { return holder.output().contains("the other copy may come") || !holder.running(); },
                          std::chrono::seconds(180)))
        << holder.output().right(4000).constData();
    ASSERT_TRUE(holder.running()) << holder.output().right(4000).constData();

    session.setVariable(QStringLiteral("QIVLET_JOURNEY_HOLDER_DISPLAY"), qEnvironmentVariable("DISPLAY"));
    session.setVariable(QStringLiteral("DISPLAY"), second.name());
    const QString shot = qEnvironmentVariable("QIVLET_ROAD_SHOTS");
    if (!shot.isEmpty())
        session.setVariable(QStringLiteral("QIVLET_JOURNEY_SHOT"), shot + QStringLiteral("/copy-after-a-hand-back.png"));
    takeJourney(session, QStringLiteral("second-copy-after-a-hand-back"));
    ASSERT_TRUE(QFile(otherDone).open(QIODevice::WriteOnly));

    ASSERT_TRUE(waitUntil([&] { return !holder.running(); }, std::chrono::seconds(120))) << holder.output().right(4000).constData();
    EXPECT_EQ(holder.waitForExit(), 0) << holder.output().right(8000).constData();
    EXPECT_TRUE(holder.output().contains(" done, 0 faults")) << holder.output().right(8000).constData();
    EXPECT_TRUE(daemon.running());
}

// The daemon stopped (SIGSTOP) before the studio asks it for the keyboard: the studio says
// so with a retry; resumed (SIGCONT), its late answer completes the hand-over and the edit
// is written.
TEST_F(UserRoad, ADaemonStoppedDuringTheHandOverLeavesTheEditWritableOnceItResumes)
{
    BackgroundProgram daemon(QStringLiteral("qivletconfig-agent"), {QStringLiteral("--socket"), session.agentSocket},
                             session.environment());
    ASSERT_NO_FATAL_FAILURE(returningUserWithADaemonRunByHand(session, daemon));
    daemon.signal(SIGSTOP);
    session.setVariable(QStringLiteral("QIVLET_JOURNEY_DAEMON_PID"), QString::number(daemon.processId()));
    const QString shot = qEnvironmentVariable("QIVLET_ROAD_SHOTS");
    if (!shot.isEmpty())
        session.setVariable(QStringLiteral("QIVLET_JOURNEY_SHOT"), shot + QStringLiteral("/hand-over-timed-out.png"));
    takeJourney(session, QStringLiteral("studio-asks-a-stopped-daemon"));
    daemon.signal(SIGCONT);  // whatever the journey did
    EXPECT_TRUE(daemon.waitForOutput("已把键盘交给 Qivlet Studio")) << daemon.output().right(4000).constData();
    const QByteArrayList frames = session.keyboardFrames();
    EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [](const QByteArray& frame) { return frame.contains("4F 6B 38"); }))
        << "the keyboard never got \"Ok8\"";
    EXPECT_TRUE(daemon.running());
}

// The keyboard refuses the key command when the daemon writes the tool keys at its
// connection: the studio opened says so on its status line until a write of the keys
// goes through.
TEST_F(UserRoad, AKeyboardThatRefusedTheToolKeysIsSaidOnTheStudiosStatusLineUntilWritten)
{
    session.setServiceManager(DesktopSession::ServiceManager::inert);
    returningUser(session);
    ASSERT_TRUE(session.keyboardCommand({QStringLiteral("fault"), QStringLiteral("reject"), QStringLiteral("73"), QStringLiteral("01")}));
    BackgroundProgram daemon(QStringLiteral("qivletconfig-agent"), {QStringLiteral("--socket"), session.agentSocket},
                             session.environment());
    ASSERT_TRUE(daemon.start("] 监听 Unix socket: ")) << daemon.output().constData();
    ASSERT_TRUE(daemon.waitForOutput("写入键盘的批准、拒绝键失败")) << daemon.output().constData();
    const QString shot = qEnvironmentVariable("QIVLET_ROAD_SHOTS");
    if (!shot.isEmpty())
        session.setVariable(QStringLiteral("QIVLET_JOURNEY_SHOT"), shot + QStringLiteral("/tool-keys-refused.png"));
    takeJourney(session, QStringLiteral("refused-tool-keys-are-said"));
    const QByteArrayList frames = session.keyboardFrames();
    EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [](const QByteArray& frame) { return frame.contains("4F 6B 39"); }))
        << "the keyboard never got \"Ok9\"";
    EXPECT_TRUE(daemon.running());
}

// A daemon run by hand, no unit: the device page's owner choice goes both ways.
TEST_F(UserRoad, TheDevicePagesOwnerChoiceGoesBothWaysWithADaemonRunByHand)
{
    BackgroundProgram daemon(QStringLiteral("qivletconfig-agent"), {QStringLiteral("--socket"), session.agentSocket},
                             session.environment());
    ASSERT_NO_FATAL_FAILURE(returningUserWithADaemonRunByHand(session, daemon));
    takeJourney(session, QStringLiteral("device-page-owner-both-ways"));
    // Its output is read as this process's events run.
    EXPECT_TRUE(waitUntil([&] { return daemon.count("Qivlet Studio 已交回键盘，重新连接") >= 2; }))
        << daemon.output().right(4000).constData();
    EXPECT_TRUE(daemon.running());
}

// Two copies of one user on two displays: the first holds the keyboard and keeps an edit
// of its own; the second keeps one too, is asked before it quits (the change named), and
// quits. The first then writes: the keyboard gets both, the second's kept change is
// written, not lost, and the write says where it came from.
TEST_F(UserRoad, TwoCopiesOfOneUserLoseNoKeptChangeToTheOthersWrite)
{
    returningUser(session);
    SecondDisplay second;
    ASSERT_FALSE(second.name().isEmpty()) << "no second X display";
    const QString otherDone = session.home.file(QStringLiteral("the-other-copy-quit"));
    session.setVariable(QStringLiteral("QIVLET_JOURNEY_OTHER_DONE"), otherDone);
    BackgroundProgram holder(QStringLiteral("qivlet-journey"), {QStringLiteral("holder-writes-what-the-other-kept")},
                             session.environment());
    ASSERT_TRUE(holder.start());
    ASSERT_TRUE(waitUntil([&] { return holder.output().contains("its own change is kept") || !holder.running(); },
                          std::chrono::seconds(180)))
        << holder.output().right(4000).constData();
    ASSERT_TRUE(holder.running()) << holder.output().right(4000).constData();

    session.setVariable(QStringLiteral("DISPLAY"), second.name());
    const QString shot = qEnvironmentVariable("QIVLET_ROAD_SHOTS");
    if (!shot.isEmpty())
        session.setVariable(QStringLiteral("QIVLET_JOURNEY_BOX_SHOT"), shot + QStringLiteral("/quit-question.png"));
    takeJourney(session, QStringLiteral("other-copy-keeps-a-change"));
    ASSERT_TRUE(QFile(otherDone).open(QIODevice::WriteOnly));

    ASSERT_TRUE(waitUntil([&] { return !holder.running(); }, std::chrono::seconds(240))) << holder.output().right(4000).constData();
    EXPECT_EQ(holder.waitForExit(), 0) << holder.output().right(8000).constData();
    EXPECT_TRUE(holder.output().contains(" done, 0 faults")) << holder.output().right(8000).constData();
    const QByteArrayList frames = session.keyboardFrames();
    const auto got = [&](const char* hexText) {
        return std::any_of(frames.begin(), frames.end(), [&](const QByteArray& frame) { return frame.contains(hexText); });
    };
    EXPECT_TRUE(got("55 6E 77 72 69 74 74 65 6E 31")) << "the keyboard never got \"Unwritten1\"";
    EXPECT_TRUE(got("75 00 01 42 32")) << "the keyboard never got \"B2\"";
}

// The claim's file removed (rm) while the first copy holds the keyboard and a second
// copy waits on another display: within seconds one copy holds the claim and the
// keyboard, and the other says which; the keyboard does not keep two clients. So too
// when the holder was stopped while the other copy took the new claim and connected:
// resumed, the holder lets the keyboard go.
TEST_F(UserRoad, TheClaimsFileRemovedLeavesTheKeyboardOneHolder)
{
    returningUser(session);
    SecondDisplay secondDisplay;
    ASSERT_FALSE(secondDisplay.name().isEmpty()) << "no second X display";
    // Both are ended by a signal (see above for the leak check).
    QProcessEnvironment environment = session.environment();
    const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"), asan + (asan.isEmpty() ? "" : ":") + QStringLiteral("detect_leaks=0"));
    BackgroundProgram first(QStringLiteral("QivletConfig"), {}, environment);
    ASSERT_TRUE(first.start());
    ASSERT_TRUE(waitUntil([&] { return keyboardClients(session) == 1; }, std::chrono::seconds(90)))
        << "the first copy never reached the keyboard:\n" << first.output().right(4000).constData();
    environment.insert(QStringLiteral("DISPLAY"), secondDisplay.name());
    BackgroundProgram second(QStringLiteral("QivletConfig"), {}, environment);
    constexpr const char* kNotOurs = "the keyboard claim is not this copy's";
    ASSERT_TRUE(second.start());
    ASSERT_TRUE(waitUntil([&] { return second.output().contains(kNotOurs); }, std::chrono::seconds(90)))
        << second.output().right(4000).constData();

    const QString claim = session.runtimeDir + QStringLiteral("/lab.morvu.qivletconfig.keyboard");
    // The claim's holder as its file says; 0 while nobody has written it.
    const auto claimPid = [&] {
        QFile file(claim);
        return file.open(QIODevice::ReadOnly) ? file.readAll().split('\n').value(1).toLongLong() : 0;
    };
    const auto holding = [&]() -> BackgroundProgram& { return claimPid() == second.processId() ? second : first; };
    const auto other = [&](const BackgroundProgram& copy) -> BackgroundProgram& { return &copy == &first ? second : first; };
    constexpr const char* kOurs = "the keyboard claim is this copy's now";
    // What a copy said last of the claim: that it is not its own.
    const auto saysNotOurs = [&](BackgroundProgram& copy) {
        const QByteArray output = copy.output();
        return output.lastIndexOf(kNotOurs) > output.lastIndexOf(kOurs);
    };
    // Both rounds end with one holder: the copy the claim's file names is the keyboard's
    // only client, and the other says it is not its own.
    const auto oneHolder = [&](int* twoClients, int* polls) {
        const int clients = keyboardClients(session);
        ++*polls;
        *twoClients += clients > 1;
        const qint64 pid = claimPid();
        if (clients != 1 || (pid != first.processId() && pid != second.processId()))
            return false;
        BackgroundProgram& holder = holding();
        return !saysNotOurs(holder) && saysNotOurs(other(holder));
    };

    // The holder looks first: it claims the path again (or the other copy does, and it lets go).
    {
        ASSERT_TRUE(QFile::remove(claim));
        QElapsedTimer since;
        since.start();
        ASSERT_TRUE(waitUntil([&] { return first.output().contains("is no longer the file this copy locked"); }, std::chrono::seconds(30)))
            << "the first copy never noticed:\n" << first.output().right(4000).constData();
        const qint64 noticedMs = since.elapsed();
        int twoClients = 0;
        int polls = 0;
        ASSERT_TRUE(waitUntil([&] { return oneHolder(&twoClients, &polls); }, std::chrono::seconds(30)))
            << "two holders, or none:\nfirst:\n" << first.output().right(3000).constData() << "\nsecond:\n"
            << second.output().right(3000).constData();
        const qint64 settledMs = since.elapsed();
        for (int i = 0; i < 40; ++i, ++polls)  // it stays so
            twoClients += keyboardClients(session) > 1;
        EXPECT_EQ(twoClients, 0);
        std::printf("claim file removed: the holder noticed after %lld ms; one holder (%s) after %lld ms; two clients in %d of %d polls\n",
                    static_cast<long long>(noticedMs), &holding() == &first ? "the first copy, again" : "the second copy",
                    static_cast<long long>(settledMs), twoClients, polls);
    }

    // The holder stopped meanwhile: the other copy takes the new claim and connects; the
    // holder, resumed, notices, lets the keyboard go and says so.
    {
        BackgroundProgram& holder = holding();
        BackgroundProgram& taker = other(holder);
        holder.signal(SIGSTOP);
        ASSERT_TRUE(QFile::remove(claim));
        ASSERT_TRUE(waitUntil([&] { return !saysNotOurs(taker) && keyboardClients(session) == 2; }, std::chrono::seconds(30)))
            << "the other copy did not take the claim:\n" << taker.output().right(3000).constData();
        holder.signal(SIGCONT);
        QElapsedTimer since;
        since.start();
        int twoClients = 0;
        int polls = 0;
        ASSERT_TRUE(waitUntil([&] { return oneHolder(&twoClients, &polls) && &holding() == &taker; }, std::chrono::seconds(30)))
            << "two holders, or none:\nholder:\n" << holder.output().right(3000).constData() << "\ntaker:\n"
            << taker.output().right(3000).constData();
        const qint64 settledMs = since.elapsed();
        int after = 0;
        for (int i = 0; i < 40; ++i)
            after += keyboardClients(session) > 1;
        EXPECT_EQ(after, 0) << "the keyboard got two clients again";
        std::printf("claim file replaced while its holder was stopped: resumed, it let go after %lld ms (two clients in %d of %d polls "
                    "until then, 0 of 40 after)\n",
                    static_cast<long long>(settledMs), twoClients, polls);
    }
    first.signal(SIGTERM);
    second.signal(SIGTERM);
    EXPECT_TRUE(waitUntil([&] { return !first.running() && !second.running(); }, std::chrono::seconds(60)));
}
