/*
 * Checks how one job description is handed to two service managers: systemd through a unit file
 * and systemctl, launchd through a property list and launchctl. Definitions are written as real
 * files below a temporary home, while tool calls are recorded by a fake runner that answers with
 * prepared results. Writing and comparing a definition touch only the file; load, start, stop and
 * unload run the tool. The last test covers the step both share, in which a finished, failed or
 * hanging process becomes one result with a single output text.
 */
#include "foundation/FakeProcessRunner.h"
#include "platform/LaunchctlServiceControl.h"
#include "platform/SystemdUserServiceControl.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <optional>

namespace {

using Verb = void (ServiceControl::*)(const ServiceControl::Job&, QObject*, ServiceControl::Completion);

// A run through a fake runner answers before the call returns.
ServiceControl::Result answer(ServiceControl& control, Verb verb, const ServiceControl::Job& job)
{
    // The optional tells a missing answer from one with default values. The lambda writes to this
    // local by reference, which holds only while the runner answers inside the call.
    std::optional<ServiceControl::Result> result;
    (control.*verb)(job, nullptr, [&result](const ServiceControl::Result& r) { result = r; });
    EXPECT_TRUE(result.has_value());
    return result.value_or(ServiceControl::Result{});
}

// The default program path has a space in it, so a missing quote shows in the unit text. The label
// also gives the definition file and the unit their names.
ServiceControl::Job job(const QString& program = QStringLiteral("/opt/Qivlet Apps/qivletconfig-agent"))
{
    return {QStringLiteral("lab.morvu.qivletconfig.agent"),
            {program, QStringLiteral("--socket"), QStringLiteral("/tmp/qivlet.sock")},
            QStringLiteral("/home/u/.local/state/QivletConfig/diagnostics/agent.log")};
}

}  // namespace

TEST(SystemdUserServiceControl, UnitRunsTheSameProgramRestartsItAndAppendsItsOutput)
{
    // The whole text is compared, order and blank lines included. StartLimitIntervalSec=0 switches
    // off systemd's limit on frequent starts, so Restart=always keeps going however often the
    // agent ends; exit status 3 is the one ending that is not followed by a restart. Both streams
    // are appended to the same log.
    const QString expected = QStringLiteral(
        "[Unit]\n"
        "Description=Qivlet agent (lab.morvu.qivletconfig.agent)\n"
        "StartLimitIntervalSec=0\n"
        "\n"
        "[Service]\n"
        "Type=simple\n"
        "ExecStart=\"/opt/Qivlet Apps/qivletconfig-agent\" \"--socket\" \"/tmp/qivlet.sock\"\n"
        "Restart=always\n"
        "RestartSec=1\n"
        "RestartPreventExitStatus=3\n"
        "StandardOutput=append:/home/u/.local/state/QivletConfig/diagnostics/agent.log\n"
        "StandardError=append:/home/u/.local/state/QivletConfig/diagnostics/agent.log\n"
        "\n"
        "[Install]\n"
        "WantedBy=default.target\n");
    EXPECT_EQ(SystemdUserServiceControl::unitText(job()), expected);

    // What the unit file format would read as a specifier, a variable or a quote
    // reaches the program as written.
    const QString odd = SystemdUserServiceControl::unitText(job(QStringLiteral("/a/100%\"$HOME\\x/agent")));
    // Each special character is escaped in its own way: 100% becomes 100%%, the quote gets a
    // backslash, $HOME becomes $$HOME and the backslash is doubled.
    EXPECT_TRUE(odd.contains(QStringLiteral("ExecStart=\"/a/100%%\\\"$$HOME\\\\x/agent\" \"--socket\"")));

    // The environment it is given comes before the program, each assignment as written.
    ServiceControl::Job withFolders = job();
    // The quotes go around the whole assignment, which keeps the space in the value; inside them
    // the percent sign is doubled and the inner quotes get backslashes.
    withFolders.environment = {QStringLiteral("XDG_STATE_HOME=/home/u/state 100%\"x\""), QStringLiteral("XDG_DATA_HOME=/d")};
    EXPECT_TRUE(SystemdUserServiceControl::unitText(withFolders)
                    .contains(QStringLiteral("Type=simple\n"
                                             "Environment=\"XDG_STATE_HOME=/home/u/state 100%%\\\"x\\\"\"\n"
                                             "Environment=\"XDG_DATA_HOME=/d\"\n"
                                             "ExecStart=")));

    QString error;
    // A line break would end the ExecStart line and turn the rest of the path into a line of its
    // own, so no text is made and the error is filled in.
    EXPECT_TRUE(SystemdUserServiceControl::unitText(job(QStringLiteral("/a/new\nline")), &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    // A relative program path is refused too. The error still holds the text of the call before,
    // so only the empty result says anything here.
    EXPECT_TRUE(SystemdUserServiceControl::unitText(job(QStringLiteral("relative/agent")), &error).isEmpty());
}

TEST(SystemdUserServiceControl, DefinitionIsWrittenComparedAndRemoved)
{
    TempHome home;
    FakeProcessRunner runner;
    SystemdUserServiceControl control(runner);
    const QString unit = home.file(QStringLiteral(".config/systemd/user/lab.morvu.qivletconfig.agent.service"));
    EXPECT_EQ(control.unitPath(job()), unit);
    EXPECT_EQ(control.definitionPath(job()), unit);
    // A file that does not exist yet counts as different, not as an error.
    EXPECT_FALSE(control.definitionMatches(job()));

    QString error;
    ASSERT_TRUE(control.writeDefinition(job(), &error)) << error.toStdString();
    EXPECT_EQ(home.read(QStringLiteral(".config/systemd/user/lab.morvu.qivletconfig.agent.service")),
              SystemdUserServiceControl::unitText(job()).toUtf8());
    // The mask leaves just the bit for reading by others, so the remaining permissions are not
    // tested.
    EXPECT_EQ(QFile(unit).permissions() & QFileDevice::ReadOther, QFileDevice::ReadOther);
    EXPECT_TRUE(control.definitionMatches(job()));
    // The program path is part of the comparison, which is how a moved program is told from an
    // unchanged one.
    EXPECT_FALSE(control.definitionMatches(job(QStringLiteral("/moved/qivletconfig-agent"))));
    // Writing the file does not tell systemd about it; the reload belongs to load.
    EXPECT_TRUE(runner.commandLines().isEmpty());

    // A refused job leaves the earlier file as it was, as the next check shows.
    EXPECT_FALSE(control.writeDefinition(job(QStringLiteral("/a/new\nline")), &error));
    EXPECT_TRUE(control.definitionMatches(job()));

    control.removeDefinition(job());
    EXPECT_FALSE(QFile::exists(unit));
    // Once the file is gone, systemd has to reload to forget the unit.
    EXPECT_EQ(runner.commandLines(), QStringList{QStringLiteral("systemctl --user daemon-reload")});
    runner.clear();
    // With no file left to remove there is nothing to forget, so the tool is not run.
    control.removeDefinition(job());
    EXPECT_TRUE(runner.commandLines().isEmpty());
}

// A stop leaves the unit enabled for the next login; only the unload (the
// uninstall) disables it.
TEST(SystemdUserServiceControl, LoadStartStopAndUnloadRunSystemctlForTheUserInstance)
{
    TempHome home;
    FakeProcessRunner runner;
    SystemdUserServiceControl control(runner);
    EXPECT_TRUE(answer(control, &ServiceControl::load, job()).ok);
    EXPECT_TRUE(answer(control, &ServiceControl::start, job()).ok);
    EXPECT_TRUE(answer(control, &ServiceControl::stop, job()).ok);
    EXPECT_TRUE(answer(control, &ServiceControl::unload, job()).ok);
    // Four verbs give five commands: load first reloads, because systemd would not know a newly
    // written file otherwise, and then enables and starts the unit in one step.
    EXPECT_EQ(runner.commandLines(), (QStringList{
                                         "systemctl --user daemon-reload",
                                         "systemctl --user enable --now lab.morvu.qivletconfig.agent.service",
                                         "systemctl --user start lab.morvu.qivletconfig.agent.service",
                                         "systemctl --user stop lab.morvu.qivletconfig.agent.service",
                                         "systemctl --user disable --now lab.morvu.qivletconfig.agent.service",
                                     }));
    // Without --user, systemctl would address the system's manager and not the user's.
    for (const auto& request : runner.requests())
        EXPECT_EQ(request.arguments.first(), QStringLiteral("--user"));
    EXPECT_EQ(control.toolName(), QStringLiteral("systemctl --user")) << "the name the texts give the tool";
    EXPECT_EQ(control.loadCommand(), QStringLiteral("systemctl --user enable --now"));

    // Without a user instance the reload fails and nothing is enabled.
    runner.clear();
    // The prepared result serves every systemctl call, so the single recorded command below proves
    // that load gave up after the reload.
    runner.setResult(QStringLiteral("systemctl"), FakeProcessRunner::failure(1, "Failed to connect to bus\n"));
    const ServiceControl::Result load = answer(control, &ServiceControl::load, job());
    EXPECT_FALSE(load.ok);
    EXPECT_EQ(load.mergedOutput, QStringLiteral("Failed to connect to bus"));
    EXPECT_EQ(runner.commandLines().size(), 1);
}

// Whether the user's manager answers at all: its environment is asked for and
// thrown away; without one the tool's words say why.
TEST(SystemdUserServiceControl, ProbeAsksTheUserInstanceForItsEnvironment)
{
    TempHome home;
    FakeProcessRunner runner;
    SystemdUserServiceControl control(runner);
    // The tool has something to print here, so that the empty output below shows it being dropped
    // on success.
    runner.setResult(QStringLiteral("systemctl"), FakeProcessRunner::success("HOME=/home/u\nPATH=/usr/bin\n"));
    ServiceControl::Result probed;
    control.probe(nullptr, [&probed](const ServiceControl::Result& result) { probed = result; });
    EXPECT_TRUE(probed.ok);
    EXPECT_TRUE(probed.mergedOutput.isEmpty());
    EXPECT_EQ(runner.commandLines(), QStringList{"systemctl --user show-environment"});

    runner.setResult(QStringLiteral("systemctl"), FakeProcessRunner::failure(1, "Failed to connect to bus: No medium found\n"));
    // probed still holds the success from before; a false below therefore proves that this second
    // call was answered.
    control.probe(nullptr, [&probed](const ServiceControl::Result& result) { probed = result; });
    EXPECT_FALSE(probed.ok);
    EXPECT_EQ(probed.mergedOutput, QStringLiteral("Failed to connect to bus: No medium found"));
}

// The macOS tool: its definition is the launch-agent file, a fixed template with its
// values escaped, written only when that tool is the service manager.
TEST(LaunchctlServiceControl, WritesTheLaunchAgentFileAndRunsLaunchctlWithItOrTheLabel)
{
    TempHome home;
    FakeProcessRunner runner;
    LaunchctlServiceControl control(runner);
    // The path holds an ampersand and angle brackets, which would break the XML if they were
    // written as they are.
    const ServiceControl::Job odd = job(QStringLiteral("/Q&A <apps>/qivletconfig-agent"));
    const QString plist = home.file(QStringLiteral("Library/LaunchAgents/lab.morvu.qivletconfig.agent.plist"));
    EXPECT_EQ(control.definitionPath(odd), plist);
    EXPECT_FALSE(control.definitionMatches(odd));
    QString error;
    ASSERT_TRUE(control.writeDefinition(odd, &error)) << error.toStdString();
    // Compared byte for byte, with no line break after the closing tag. RunAtLoad has launchd
    // start the agent when the file is loaded, and KeepAlive has it start the agent again whenever
    // it ends.
    const QString expected = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n"
        "<dict>\n"
        "    <key>Label</key>\n"
        "    <string>lab.morvu.qivletconfig.agent</string>\n"
        "    <key>ProgramArguments</key>\n"
        "    <array>\n"
        "        <string>/Q&amp;A &lt;apps&gt;/qivletconfig-agent</string>\n"
        "        <string>--socket</string>\n"
        "        <string>/tmp/qivlet.sock</string>\n"
        "    </array>\n"
        "    <key>RunAtLoad</key>\n"
        "    <true/>\n"
        "    <key>KeepAlive</key>\n"
        "    <true/>\n"
        "    <key>StandardOutPath</key>\n"
        "    <string>/home/u/.local/state/QivletConfig/diagnostics/agent.log</string>\n"
        "    <key>StandardErrorPath</key>\n"
        "    <string>/home/u/.local/state/QivletConfig/diagnostics/agent.log</string>\n"
        "</dict>\n"
        "</plist>");
    EXPECT_EQ(home.read(QStringLiteral("Library/LaunchAgents/lab.morvu.qivletconfig.agent.plist")), expected.toUtf8());
    EXPECT_TRUE(control.definitionMatches(odd));
    EXPECT_FALSE(control.definitionMatches(job()));

    answer(control, &ServiceControl::load, job());
    answer(control, &ServiceControl::start, job());
    answer(control, &ServiceControl::stop, job());
    answer(control, &ServiceControl::unload, job());
    control.removeDefinition(job());
    EXPECT_FALSE(QFile::exists(plist));
    // Four verbs, four requests: unlike the systemd control, removing this definition runs no
    // tool.
    ASSERT_EQ(runner.requests().size(), 4u);
    // Stop and unload both unload the file, since launchd would start a KeepAlive job again after
    // a plain stop. Only start names the label; the others take the path.
    const QStringList expectedArguments[] = {{QStringLiteral("load"), plist},
                                             {QStringLiteral("start"), QStringLiteral("lab.morvu.qivletconfig.agent")},
                                             {QStringLiteral("unload"), plist},
                                             {QStringLiteral("unload"), plist}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(runner.requests()[i].program, QStringLiteral("/bin/launchctl"));
        EXPECT_EQ(runner.requests()[i].arguments, expectedArguments[i]);
    }
}

TEST(ServiceControl, RunToolMergesTrimsAndDecodesTheOutput)
{
    struct Case {
        const char* name;
        ProcessRunner::Result run;
        bool ok;
        QString output;
    };
    // The blanks at both ends of this text show where trimming applies once the streams are
    // joined.
    ProcessRunner::Result both = FakeProcessRunner::failure(3, "  service: already loaded \n");
    // Standard output goes first, and only the outer ends of the joined text are trimmed: the two
    // spaces before "service" stay, as they are now in the middle.
    both.standardOutput = "\nnote\n";
    ProcessRunner::Result notStarted;
    // A process that did not start has no output, so the runner's error takes its place.
    notStarted.error = QStringLiteral("No such file or directory");
    ProcessRunner::Result timedOut = FakeProcessRunner::success();
    // Apart from this flag the run looks like a success, so the flag alone has to make the result
    // fail.
    timedOut.timedOut = true;
    timedOut.error = QStringLiteral("timed out");
    // Output that is not valid UTF-8 is dropped as a whole: even the readable "bad" in front of
    // the broken bytes does not come through.
    const Case cases[] = {
        {"success", FakeProcessRunner::success("\tLoaded.\n"), true, QStringLiteral("Loaded.")},
        {"both streams", both, false, QStringLiteral("note\n  service: already loaded")},
        {"invalid UTF-8", FakeProcessRunner::failure(1, "bad \xff\xfe"), false, QString()},
        {"not started", notStarted, false, QStringLiteral("No such file or directory")},
        {"hangs", timedOut, false, QStringLiteral("timed out")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeProcessRunner runner;
        runner.setResult(QStringLiteral("/bin/launchctl"), c.run);
        std::optional<ServiceControl::Result> answered;
        ServiceControl::runTool(runner, QStringLiteral("/bin/launchctl"), {QStringLiteral("load")}, nullptr,
                                [&answered](const ServiceControl::Result& r) { answered = r; });
        ASSERT_TRUE(answered.has_value());
        const ServiceControl::Result result = *answered;
        EXPECT_EQ(result.ok, c.ok);
        EXPECT_EQ(result.mergedOutput, c.output);
    }
}
