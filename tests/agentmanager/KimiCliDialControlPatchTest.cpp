/*
 * Runs the dial-control patch on a copy of a small kimi_cli package in a temporary home and checks
 * the messages it returns and the exact bytes it leaves. The tests share one path: installStandIn
 * copies the fixture files into a virtual environment, KimiCliPatchTargets::resolve finds
 * approval.py and slash.py there, patchInstalled edits them, and the results are compared with the
 * untouched fixtures. The copy has to come before the resolving, which finds nothing in an empty
 * home. The last two tests go on to run the patched Python against a socket, by way of decisions.
 */
#include "agentmanager/KimiCliDialControlPatch.h"
#include "agentmanager/KimiCliPatchTargets.h"
#include "StubDaemon.h"
#include "support/BuiltProgram.h"
#include "support/JsonText.h"
#include "support/SourceTree.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kFixtures = SourceTree::path(QStringLiteral("tests/agentmanager/kimi-cli"));
// Relative to the temporary home: installStandIn takes it as it is, and home.file turns it into
// the full path that the messages and the source hint name.
const QString kUvEnv = QStringLiteral(".local/share/uv/tools/kimi-cli");

// An unreadable fixture gives empty bytes and no failure of its own; the tests that look for
// inserted code in the copy fail instead.
QByteArray fixture(const QString& relative)
{
    QFile file(kFixtures + "/" + relative);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The stand-in package in <env>/lib/<python>/site-packages; returns that folder.
QString installStandIn(const TempHome& home, const QString& env, const QString& python = QStringLiteral("python3.12"))
{
    const QString site = env + "/lib/" + python + "/site-packages";
    for (const char* file : {"kimi_cli/__init__.py", "kimi_cli/telemetry.py", "kimi_cli/wire.py", "kimi_cli/soul/__init__.py",
                             "kimi_cli/soul/approval.py", "kimi_cli/soul/slash.py"})
        home.write(site + "/" + file, fixture(QString::fromLatin1(file)));
    return home.file(site);
}

// Both begin with a slash because they are appended to the folder that installStandIn returns,
// which has none at its end.
const QString kApproval = QStringLiteral("/kimi_cli/soul/approval.py");
const QString kSlash = QStringLiteral("/kimi_cli/soul/slash.py");

// The marker text keeps a missing file from passing for an empty one, which fixture() does not
// tell apart.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// ASSERT_TRUE leaves only this helper: if the file cannot be opened, the failure is recorded and
// the calling test runs on. The QFile closes on return, so a read straight after the call sees the
// new bytes.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// An anchor not found: the release is named as not supported, and no retry is offered.
QString unsupported(const QString& release, const QString& description)
{
    return "Kimi Hooks 已写入 ~/.kimi/config.toml，键盘灯会跟着 Kimi CLI 亮；但拨杆接管补丁是按 kimi-cli 1.49.0 之前的版本写的，"
           + release + " 的审批代码已不同（" + description
           + "），暂不支持这个版本：补丁没有打，它的文件未改动，审批仍由 Kimi CLI 自己决定。重试不会有用，请等 Qivlet 支持这个版本。";
}

// What the patched modules decide with the daemon on `socketPath` (see check_dial_control.py).
QJsonObject decisions(const QString& site, const QString& socketPath)
{
    // Each call starts a new python3, so nothing the patched modules hold in memory, such as a
    // remembered lever state, carries over to the next call.
    QProcess python;
    // The patched code asks the socket the environment names, as the hooks do.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QIVLET_AGENT_SOCKET", socketPath);
    python.setProcessEnvironment(environment);
    python.start("python3", {kFixtures + "/check_dial_control.py", site, socketPath});
    // This is false after 30 seconds, and also when python3 could not be started. Like a non-zero
    // exit, it becomes an object with an error key, which equals none of the expected decisions,
    // so the failing comparison prints the reason.
    if (!python.waitForFinished(30000))
        return {{"error", "python3 did not finish"}};
    const QByteArray out = python.readAllStandardOutput();
    if (python.exitCode() != 0)
        return {{"error", QString::fromUtf8(python.readAllStandardError())}};
    return QJsonDocument::fromJson(out).object();
}

}  // namespace

TEST(KimiCliPatchTargets, FindsTheInstallationBehindTheLauncherOrInTheToolFolder)
{
    TempHome home;
    // Three Python folders stand side by side: 3.9 and 3.12 are complete, 3.10 has approval.py but
    // no slash.py. The 3.12 folder has to be chosen.
    installStandIn(home, "venv", "python3.9");
    const QString site = installStandIn(home, "venv", "python3.12");
    home.write("venv/lib/python3.10/site-packages/kimi_cli/soul/approval.py", "");  // incomplete
    // The interpreter line carries an argument, -s, that must not end up in the path. The file
    // venv/bin/python3 is not created here, so the environment has to follow from the path's text:
    // without bin/python3, venv is left.
    home.write("bin/kimi", "#!" + home.file("venv/bin/python3").toUtf8() + " -s\nimport kimi_cli\n");
    QFile::setPermissions(home.file("bin/kimi"), QFile::ReadOwner | QFile::ExeOwner);

    std::optional<KimiCliPatchTargets> targets = KimiCliPatchTargets::resolve(home.file("bin"));
    ASSERT_TRUE(targets);
    EXPECT_EQ(targets->approvalPyPath, site + kApproval);
    EXPECT_EQ(targets->slashPyPath, site + kSlash);
    // The hint tells how the installation was found: the launcher here, the environment folder
    // further down, where the tool folder is used.
    EXPECT_EQ(targets->sourceHint, home.file("bin/kimi"));

    // A launcher run by env finds /usr, which holds no Kimi CLI: the tool folder is next.
    home.write("bin/kimi", "#!/usr/bin/env python3\n");
    EXPECT_FALSE(KimiCliPatchTargets::resolve(home.file("bin")));
    const QString uvSite = installStandIn(home, kUvEnv);
    targets = KimiCliPatchTargets::resolve(home.file("bin"));
    ASSERT_TRUE(targets);
    EXPECT_EQ(targets->approvalPyPath, uvSite + kApproval);
    EXPECT_EQ(targets->sourceHint, home.file(kUvEnv));

    // A file without an interpreter line and a path with no file behind it both give no targets.
    home.write("bin/other", "no interpreter line\n");
    EXPECT_FALSE(KimiCliPatchTargets::fromKimiEntryPath(home.file("bin/other")));
    EXPECT_FALSE(KimiCliPatchTargets::fromKimiEntryPath(home.file("bin/none")));
}

// Each file is backed up before it changes, patched once, and the undo gives the
// upstream bytes back.
TEST(KimiCliDialControlPatch, PatchesOnceWithBackupsAndCanBeUndone)
{
    TempHome home;
    const QString site = installStandIn(home, kUvEnv);
    const std::optional<KimiCliPatchTargets> targets = KimiCliPatchTargets::resolve(QString());
    ASSERT_TRUE(targets);

    // An empty string means success; a failure comes back as text for the user.
    EXPECT_EQ(KimiCliDialControlPatch::patchInstalled(targets), "");
    const QByteArray approval = readFile(site + kApproval);
    const QByteArray slash = readFile(site + kSlash);
    // The newlines around the searched text pin a whole line at the left margin, so a match inside
    // another line or an indented copy would not do.
    EXPECT_TRUE(approval.contains("\n_QIVLET_SOCKET_PATH = os.environ.get(\"QIVLET_AGENT_SOCKET\") or \"/tmp/qivlet.sock\"\n"));
    EXPECT_TRUE(approval.contains("import json\nimport os\nimport socket\nimport time\nimport uuid\n"));
    // The lock is tested first, so with the lever on manual Python does not even call
    // is_auto_approve.
    EXPECT_TRUE(approval.contains("        if not qivlet_manual_lock and self.is_auto_approve():\n"));
    EXPECT_TRUE(slash.startsWith("from kimi_cli import logger\nfrom kimi_cli.soul.approval import get_qivlet_approval_override\n"));
    EXPECT_EQ(readFile(site + kApproval + ".qivlet.bak"), fixture("kimi_cli/soul/approval.py"));
    EXPECT_EQ(readFile(site + kSlash + ".qivlet.bak"), fixture("kimi_cli/soul/slash.py"));

    // The second run must recognise its own code. It reports success too, and both files keep
    // their bytes, so nothing is inserted twice.
    EXPECT_EQ(KimiCliDialControlPatch::patchInstalled(targets), "");
    EXPECT_EQ(readFile(site + kApproval), approval);
    EXPECT_EQ(readFile(site + kSlash), slash);

    EXPECT_EQ(KimiCliDialControlPatch::undoInstalled(targets),
              "已还原本机 kimi-cli 的拨杆接管补丁（" + home.file(kUvEnv) + "）。请完全关闭并重新打开一次 kimi。");
    EXPECT_EQ(readFile(site + kApproval), fixture("kimi_cli/soul/approval.py"));
    EXPECT_EQ(readFile(site + kSlash), fixture("kimi_cli/soul/slash.py"));
    EXPECT_EQ(KimiCliDialControlPatch::undoInstalled(targets), "本机 kimi-cli 未打拨杆接管补丁，无需还原。");

    // Inserted code changed by hand: no guess, the backup is named.
    ASSERT_EQ(KimiCliDialControlPatch::patchInstalled(targets), "");
    // One inserted value goes from 0.35 to 1. The undo takes out only code it recognises byte for
    // byte, so it has to refuse, and the file must keep the edited text.
    writeFile(site + kApproval, readFile(site + kApproval).replace("_QIVLET_APPROVAL_CACHE_TTL_S = 0.35", "_QIVLET_APPROVAL_CACHE_TTL_S = 1"));
    const QByteArray edited = readFile(site + kApproval);
    EXPECT_EQ(KimiCliDialControlPatch::undoInstalled(targets),
              "拨杆接管补丁未能完全还原：\n无法还原 kimi_cli/soul/approval.py：插入的代码已被改动。可用备份 " + site + kApproval
                  + ".qivlet.bak 手动恢复。");
    EXPECT_EQ(readFile(site + kApproval), edited);
}

TEST(KimiCliDialControlPatch, AnAnchorMustOccurExactlyOnce)
{
    TempHome home;
    EXPECT_EQ(KimiCliDialControlPatch::patchInstalled(KimiCliPatchTargets::resolve(QString())),
              "Kimi Hooks 已写入 ~/.kimi/config.toml，但**未找到可重打补丁的本机 kimi-cli 安装**。\n\n"
              "请确认终端里存在 `kimi` 命令；确认后再安装一次 Kimi 的 Hook，即可重试拨杆接管补丁。");

    const QString site = installStandIn(home, kUvEnv);
    const std::optional<KimiCliPatchTargets> targets = KimiCliPatchTargets::resolve(QString());
    const QByteArray upstreamSlash = fixture("kimi_cli/soul/slash.py");
    // The replace works in place, hence the copy: upstreamSlash is needed unchanged below. The
    // altered comment is part of an anchor, so slash.py no longer matches.
    writeFile(site + kSlash, QByteArray(upstreamSlash).replace("    # Inspect only", "    # Look at only"));
    EXPECT_EQ(KimiCliDialControlPatch::patchInstalled(targets),
              unsupported("本机的 kimi-cli", "未在 kimi_cli/soul/slash.py 中找到可替换的上游锚点，可能是 kimi-cli 版本已变。"));
    EXPECT_EQ(readFile(site + kSlash), QByteArray(upstreamSlash).replace("    # Inspect only", "    # Look at only"));
    EXPECT_FALSE(QFile::exists(site + kSlash + ".qivlet.bak"));
    // approval.py still had its anchors and was patched although slash.py was refused. Its bytes
    // are kept to show that the later try does not touch them.
    const QByteArray approval = readFile(site + kApproval);
    EXPECT_TRUE(approval.contains("_QIVLET_SOCKET_PATH"));

    // A later try leaves the patched file alone and patches the other.
    writeFile(site + kSlash, upstreamSlash);
    EXPECT_EQ(KimiCliDialControlPatch::patchInstalled(targets), "");
    EXPECT_EQ(readFile(site + kApproval), approval);
    EXPECT_TRUE(readFile(site + kSlash).contains("get_qivlet_approval_override"));

    // Twice, or only inside another line, is no anchor to trust.
    const QByteArray upstream = fixture("kimi_cli/soul/approval.py");
    // The first text has the import line twice, which counts as 2. The second still contains the
    // characters of the import, but behind "from x ", so no whole line matches and the count is 0.
    const std::pair<QByteArray, QString> cases[] = {
        {QByteArray(upstream).replace("import uuid\n", "import uuid\nimport uuid\n"),
         "在 kimi_cli/soul/approval.py 中上游锚点出现了 2 次（应为 1 次），可能是 kimi-cli 版本已变，未修改该文件。"},
        {QByteArray(upstream).replace("import uuid\n", "from x import uuid\n"),
         "未在 kimi_cli/soul/approval.py 中找到可替换的上游锚点，可能是 kimi-cli 版本已变。"},
    };
    // The release is read from the package's metadata.
    QDir().mkpath(site + "/kimi_cli-1.49.0.dist-info");
    const std::optional<KimiCliPatchTargets> released = KimiCliPatchTargets::resolve(QString());
    ASSERT_TRUE(released);
    EXPECT_EQ(released->release, "1.49.0");
    for (const auto& [text, description] : cases) {
        writeFile(site + kApproval, text);
        // The successful patch above left a backup. It has to go first, or the check below could
        // not show that a refused file gets none.
        QFile::remove(site + kApproval + ".qivlet.bak");
        EXPECT_EQ(KimiCliDialControlPatch::patchInstalled(released), unsupported("kimi-cli 1.49.0", description));
        EXPECT_EQ(readFile(site + kApproval), text);
        EXPECT_FALSE(QFile::exists(site + kApproval + ".qivlet.bak"));
    }
}

// A file patched by an earlier build (which asked /tmp/qivlet.sock whatever the
// environment said) is brought to this patch in one write, its backup still the
// upstream bytes, and either can be undone.
TEST(KimiCliDialControlPatch, AnEarlierPatchIsBroughtUpToDate)
{
    TempHome home;
    const QString site = installStandIn(home, kUvEnv);
    const std::optional<KimiCliPatchTargets> targets = KimiCliPatchTargets::resolve(QString());
    ASSERT_TRUE(targets);
    const QByteArray upstream = fixture("kimi_cli/soul/approval.py");
    const std::optional<QByteArray> earlier = KimiCliDialControlPatch::earlierApprovalPy().patched(upstream, nullptr);
    ASSERT_TRUE(earlier);
    // Makes sure the starting point really is the earlier form, with the fixed socket path;
    // otherwise the rest would only test the present patch again.
    ASSERT_TRUE(earlier->contains("\n_QIVLET_SOCKET_PATH = \"/tmp/qivlet.sock\"\n"));

    writeFile(site + kApproval, *earlier);
    // Only approval.py is patched at this point. The undo takes the earlier form out as well, and
    // an unpatched slash.py does not stop it.
    EXPECT_EQ(KimiCliDialControlPatch::undoInstalled(targets),
              "已还原本机 kimi-cli 的拨杆接管补丁（" + home.file(kUvEnv) + "）。请完全关闭并重新打开一次 kimi。");
    EXPECT_EQ(readFile(site + kApproval), upstream);

    // The earlier build patched slash.py too, which imports from approval.py: an
    // upgrade that cannot finish leaves approval.py as it was, never upstream.
    writeFile(site + kApproval, *earlier);
    const std::optional<QByteArray> slash = KimiCliDialControlPatch::slashPy().patched(fixture("kimi_cli/soul/slash.py"), nullptr);
    ASSERT_TRUE(slash);
    writeFile(site + kSlash, *slash);
    // A folder in the place of the backup file makes the backup fail. As the backup comes before
    // any change, approval.py must still hold the earlier patch afterwards.
    ASSERT_TRUE(QDir().mkpath(site + kApproval + ".qivlet.bak"));
    EXPECT_TRUE(KimiCliDialControlPatch::patchInstalled(targets).startsWith(
        "Kimi Hooks 已写入 ~/.kimi/config.toml，但**本机 kimi-cli 拨杆接管补丁未完成**：\n无法备份 " + site + kApproval));
    EXPECT_EQ(readFile(site + kApproval), *earlier);
    EXPECT_EQ(readFile(site + kSlash), *slash);
    ASSERT_TRUE(QDir(site + kApproval + ".qivlet.bak").removeRecursively());

    EXPECT_EQ(KimiCliDialControlPatch::patchInstalled(targets), "");
    // The upgraded file equals the upstream text patched directly, so no line of the earlier patch
    // remains. The backup checked below holds upstream bytes too, although the file on disk was
    // already patched when the upgrade began.
    EXPECT_EQ(readFile(site + kApproval), *KimiCliDialControlPatch::approvalPy().patched(upstream, nullptr));
    EXPECT_EQ(readFile(site + kSlash), *slash);
    EXPECT_EQ(readFile(site + kApproval + ".qivlet.bak"), upstream);
    EXPECT_EQ(KimiCliDialControlPatch::patchInstalled(targets), "");
    EXPECT_EQ(KimiCliDialControlPatch::undoInstalled(targets),
              "已还原本机 kimi-cli 的拨杆接管补丁（" + home.file(kUvEnv) + "）。请完全关闭并重新打开一次 kimi。");
    EXPECT_EQ(readFile(site + kApproval), upstream);
}

// The inserted Python, run against a stand-in daemon: lever 0 approves at once,
// another lever value turns every automatic approval off, and anything else leaves
// Kimi CLI's own behaviour.
TEST(KimiCliDialControlPatch, PatchedCodeFollowsTheDaemonsLever)
{
    TempHome home;
    const QString site = installStandIn(home, kUvEnv);
    ASSERT_EQ(KimiCliDialControlPatch::patchInstalled(KimiCliPatchTargets::resolve(QString())), "");
    const QString socketPath = home.file("qivlet.sock");

    // The four approval entries hold the decision and the reasons recorded for it. Without a
    // lever, yolo, afk and session approve under their own names and plain does not. Lever 0 makes
    // all four approve as qivlet_dial_auto, and lever 2 makes all four refuse. Under either lever
    // the slash command changes nothing and answers with a notice.
    const QJsonObject upstream = json(R"({"override": null, "yolo": [true, ["yolo"]], "afk": [true, ["afk"]],
        "session": [true, ["auto_session"]], "plain": [false, []], "slash": [true, ["yolo on"]], "cache": [true, null]})");
    const QJsonObject automatic = json(R"({"override": {"is_auto": true, "mode_label": "auto", "switch_state": 0},
        "yolo": [true, ["qivlet_dial_auto"]], "afk": [true, ["qivlet_dial_auto"]], "session": [true, ["qivlet_dial_auto"]],
        "plain": [true, ["qivlet_dial_auto"]],
        "slash": [false, ["Qivlet 拨杆接管中：当前为自动批准。请直接拨动键盘上的物理拨杆切换；`/yolo` 不会覆盖拨杆。"]],
        "cache": [true, null]})");
    const QJsonObject manual = json(R"({"override": {"is_auto": false, "mode_label": "manual", "switch_state": 2},
        "yolo": [false, []], "afk": [false, []], "session": [false, []], "plain": [false, []],
        "slash": [false, ["Qivlet 拨杆接管中：当前为手动批准。请直接拨动键盘上的物理拨杆切换；`/yolo` 不会覆盖拨杆。"]],
        "cache": [true, null]})");

    EXPECT_EQ(decisions(site, socketPath), upstream) << "no daemon";
    StubDaemon daemon(socketPath, {});
    ASSERT_TRUE(daemon.listening());
    // Only a JSON object with a whole number counts, and a missing final newline does no harm. The
    // near misses matter because Python treats True as an int equal to 1 and holds 0.0 equal to 0,
    // so a loose check would take them for lever values.
    const std::pair<QByteArray, QJsonObject> cases[] = {
        {"{\"switchState\":0,\"lightMode\":3}\n", automatic},
        {"{\"switchState\":2}", manual},
        {"{\"switchState\":null}\n", upstream},
        {"{}\n", upstream},
        {"{\"switchState\":\"0\"}\n", upstream},
        {"{\"switchState\":true}\n", upstream},
        {"{\"switchState\":0.0}\n", upstream},
        {"[0]\n", upstream},
        {"not json\n", upstream},
        {"", upstream},
    };
    for (const auto& [reply, expected] : cases) {
        daemon.setReply(reply);
        EXPECT_EQ(decisions(site, socketPath), expected) << reply.constData();
    }
    // The request is one line of JSON; its newline marks the end. With no request recorded,
    // value(0) gives an empty entry and the comparison fails.
    EXPECT_EQ(daemon.requests().value(0), "{\"cmd\":\"approval_status\"}\n");
}

TEST(KimiCliDialControlPatch, PatchedCodeBelievesOnlyADaemonOfItsOwnUser)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "serving the socket as another user needs root";
    TempHome home;
    const QString site = installStandIn(home, kUvEnv);
    ASSERT_EQ(KimiCliDialControlPatch::patchInstalled(KimiCliPatchTargets::resolve(QString())), "");
    const QString folder = home.file("shared");
    // The other user must pass through the home, hence 0755, and create a socket in this folder,
    // hence 0777.
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(home.path()).constData(), 0755);
    ::chmod(QFile::encodeName(folder).constData(), 0777);
    QProcess foreign;
    foreign.start(BuiltProgram::path("test-helpers/foreign-daemon"), {"65534", folder + "/qivlet.sock", "{\"switchState\":0}\n"});
    // Waiting for the ready line is essential: with nobody listening yet, Kimi CLI's own behaviour
    // would show as well, and the test would pass without proving anything.
    ASSERT_TRUE(foreign.waitForReadyRead(10000));
    ASSERT_EQ(foreign.readLine(), "ready\n");

    const QJsonObject seen = decisions(site, folder + "/qivlet.sock");
    // The reply of lever 0 would have set an override. A missing key reads as undefined, not null,
    // so an error object from decisions fails here too.
    EXPECT_EQ(seen.value("override"), QJsonValue::Null);
    // The json helper gives an object, so the expected array is wrapped under a key and taken out
    // again.
    EXPECT_EQ(seen.value("yolo").toArray(), json(R"({"a": [true, ["yolo"]]})").value("a").toArray());
    foreign.kill();
    foreign.waitForFinished();
}
