#include "platform/LocalSocketSingleInstance.h"
#include "foundation/ManualScheduler.h"
#include "foundation/QtScheduler.h"
#include "support/BuiltProgram.h"
#include "support/TempHome.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

#include <unistd.h>

namespace {

std::optional<SingleInstance::Outcome> claimAndWait(SingleInstance& instance, const QString& path)
{
    std::optional<SingleInstance::Outcome> outcome;
    instance.claim(path, [&](SingleInstance::Outcome o) { outcome = o; });
    [[maybe_unused]] const bool answered = QTest::qWaitFor([&] { return outcome.has_value(); }, 10000);
    return outcome;
}

}  // namespace

TEST(SingleInstance, SamePathActivatesTheRunningCopyAndAnotherPathReplacesIt)
{
    TempHome home;
    QtScheduler scheduler;
    const QString socket = home.file("instance.sock");
    auto running = std::make_unique<LocalSocketSingleInstance>(scheduler, socket);
    EXPECT_EQ(claimAndWait(*running, "/opt/a/QivletConfig"), SingleInstance::Outcome::Primary);

    QSignalSpy activated(running.get(), &SingleInstance::activationRequested);
    QSignalSpy asked(running.get(), &SingleInstance::terminationRequested);
    LocalSocketSingleInstance second(scheduler, socket);
    EXPECT_EQ(claimAndWait(second, "/opt/a/QivletConfig"), SingleInstance::Outcome::ActivatedOther);
    EXPECT_EQ(activated.count(), 1);

    // A copy from elsewhere asks the running one to quit and takes over once it has.
    LocalSocketSingleInstance other(scheduler, socket);
    std::optional<SingleInstance::Outcome> outcome;
    QObject::connect(running.get(), &SingleInstance::terminationRequested, [&] { running.reset(); });
    other.claim("/home/u/build/QivletConfig", [&](SingleInstance::Outcome o) { outcome = o; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 10000));
    EXPECT_EQ(*outcome, SingleInstance::Outcome::ReplacedOther);

    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked.first().first().toString(), QStringLiteral("/home/u/build/QivletConfig"));

    LocalSocketSingleInstance third(scheduler, socket);
    EXPECT_EQ(claimAndWait(third, "/home/u/build/QivletConfig"), SingleInstance::Outcome::ActivatedOther);
}

// One copy runs per desktop: a copy on another display (another desktop, or another
// user's Xvfb of the same account) has an instance of its own, also in the shared /tmp.
TEST(SingleInstance, EachDisplayHasAnInstanceOfItsOwn)
{
    struct Case {
        const char* runtime;
        const char* display;
        const char* wayland;
        QString path;
    };
    const QString uid = QString::number(::getuid());
    const Case cases[] = {
        {"/run/user/7", nullptr, nullptr, "/run/user/7/lab.morvu.qivletconfig.instance"},
        {"/run/user/7", ":0", nullptr, "/run/user/7/lab.morvu.qivletconfig-display_0.instance"},
        {"/run/user/7", "localhost:10.0", "wayland-0", "/run/user/7/lab.morvu.qivletconfig-displaylocalhost_10.0.instance"},
        {"/run/user/7", nullptr, "wayland-0", "/run/user/7/lab.morvu.qivletconfig-displaywayland_0.instance"},
        {nullptr, ":77", nullptr, "/tmp/lab.morvu.qivletconfig-" + uid + "-display_77.instance"},
        {nullptr, ":78", nullptr, "/tmp/lab.morvu.qivletconfig-" + uid + "-display_78.instance"},
    };
    const QByteArray saved[] = {qgetenv("XDG_RUNTIME_DIR"), qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY")};
    const bool had[] = {qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"), qEnvironmentVariableIsSet("DISPLAY"),
                        qEnvironmentVariableIsSet("WAYLAND_DISPLAY")};
    const char* names[] = {"XDG_RUNTIME_DIR", "DISPLAY", "WAYLAND_DISPLAY"};
    const auto set = [](const char* name, const char* value) {
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    };
    for (const Case& c : cases) {
        set(names[0], c.runtime);
        set(names[1], c.display);
        set(names[2], c.wayland);
        EXPECT_EQ(LocalSocketSingleInstance::defaultSocketPath(), c.path);
    }
    for (int i = 0; i < 3; ++i)
        set(names[i], had[i] ? saved[i].constData() : nullptr);
}

// The running copy answers from its GUI thread, which is busy for seconds while it
// starts: a newcomer keeps waiting for it instead of becoming a second running copy.
TEST(SingleInstance, ARunningCopyBusyStartingIsStillFound)
{
    TempHome home;
    const QString socket = home.file("instance.sock");
    QLocalServer busy;
    ASSERT_TRUE(busy.listen(socket));
    QLocalSocket* accepted = nullptr;
    QObject::connect(&busy, &QLocalServer::newConnection, [&] { accepted = busy.nextPendingConnection(); });

    ManualScheduler scheduler;
    LocalSocketSingleInstance newcomer(scheduler, socket);
    std::optional<SingleInstance::Outcome> outcome;
    newcomer.claim("/opt/a/QivletConfig", [&](SingleInstance::Outcome o) { outcome = o; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return accepted && accepted->canReadLine(); }, 10000));
    scheduler.advance(std::chrono::seconds(10));
    QCoreApplication::processEvents();
    EXPECT_FALSE(outcome) << "still waiting for the answer";
    accepted->write("activated\n");
    accepted->flush();
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 10000));
    EXPECT_EQ(*outcome, SingleInstance::Outcome::ActivatedOther);
}

TEST(SingleInstance, SecondStartOfTheProgramHandsOverAndExits)
{
    TempHome home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_RUNTIME_DIR", home.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // Without a display the offscreen copies load no GL driver, whose small leak is unloaded
    // with it before the leak check at the exit, which then fails without telling whose it is.
    env.remove("DISPLAY");

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(BuiltProgram::path("QivletConfig"), {});
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(home.file("lab.morvu.qivletconfig.instance")); }, 20000));

    // A loaded machine can take long to start a sanitised copy: wait well past the usual.
    const BuiltProgram::Run second =
        BuiltProgram::run("QivletConfig", {}, {}, env, std::chrono::milliseconds(90000));
    EXPECT_TRUE(second.finished);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    first.terminate();  // SIGTERM takes the two-phase quit
    ASSERT_TRUE(first.waitForFinished(20000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
}
