#include "app/diagnostics/PermissionRelaunch.h"

#include "foundation/FakeProcessRunner.h"
#include "foundation/ManualScheduler.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

struct RelaunchFixture {
    FakeProcessRunner runner;
    ManualScheduler scheduler;
    QStringList steps;

    PermissionRelaunch::Services services()
    {
        return {runner,
                scheduler,
                4242,
                QStringLiteral("/opt/it's here/QivletConfig"),
                [this] { steps << QStringLiteral("close windows"); },
                [this] { steps << QStringLiteral("terminate"); },
                [this] { steps << QStringLiteral("exit"); }};
    }
};

}  // namespace

TEST(PermissionRelaunch, StartsTheWaitingShellThenClosesQuitsAndForcesTheExitOnlyAfterTheQuitsLimit)
{
    for (const bool starts : {true, false}) {
        RelaunchFixture f;
        if (!starts)
            f.runner.setResult(QStringLiteral("/bin/sh"), ProcessRunner::Result{});
        PermissionRelaunch::run(f.services());
        ASSERT_EQ(f.runner.requests().size(), 1u);
        const ProcessRunner::Request request = f.runner.requests().front();
        EXPECT_EQ(request.program, QStringLiteral("/bin/sh"));
        // The path is an argument of its own; the script text is fixed.
        EXPECT_EQ(request.arguments, (QStringList{QStringLiteral("-c"), QString::fromLatin1(PermissionRelaunch::kScript),
                                                  QStringLiteral("sh"), QStringLiteral("4242"),
                                                  QStringLiteral("/opt/it's here/QivletConfig")}));
        // A shell that did not start changes nothing of the quit.
        EXPECT_EQ(f.steps, (QStringList{QStringLiteral("close windows"), QStringLiteral("terminate")})) << starts;
        // The two-phase quit may wait for the plug-ins that long.
        EXPECT_EQ(PermissionRelaunch::kForcedExitDelay, 6000ms);
        f.scheduler.advance(PermissionRelaunch::kForcedExitDelay - 1ms);
        EXPECT_EQ(f.steps.size(), 2);
        f.scheduler.advance(1ms);
        EXPECT_EQ(f.steps.last(), QStringLiteral("exit"));
    }
}

// The script itself, run by the shell: the next copy starts only once the old
// process has gone, from a path with a space and a quote.
TEST(PermissionRelaunch, TheScriptRunsTheProgramOnlyAfterTheOldProcessHasGone)
{
    TempHome home;
    const QString folder = home.file(QStringLiteral("it's a \"copy\""));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString marker = home.file(QStringLiteral("started"));
    const QString program = folder + QStringLiteral("/Qivlet $Config");
    {
        QFile file(program);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\necho started > \"$MARKER\"\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The old copy waits on its input.
    QProcess old;
    old.start(QStringLiteral("/bin/cat"), {});
    ASSERT_TRUE(old.waitForStarted());

    const ProcessRunner::Request request = PermissionRelaunch::request(old.processId(), program);
    QProcess shell;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MARKER"), marker);
    shell.setProcessEnvironment(environment);
    shell.start(request.program, request.arguments);
    ASSERT_TRUE(shell.waitForStarted());
    EXPECT_FALSE(shell.waitForFinished(400));
    EXPECT_FALSE(QFile::exists(marker));

    old.closeWriteChannel();
    ASSERT_TRUE(old.waitForFinished(5000));
    ASSERT_TRUE(shell.waitForFinished(5000));
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().constData();
    EXPECT_TRUE(QFile::exists(marker));
}
