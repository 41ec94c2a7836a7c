/*
 * Four journeys through the linkage pane, which differ in what runs the daemon: a service,
 * nothing, or a hand start. Each presses the pane's button and then compares what the pane's texts
 * and the link's properties say; where a daemon is expected to light the keyboard, the simulator's
 * frames are asked too. The two helpers play Claude Code's part, reading the hook command from its
 * settings and running it with an event's JSON. They find a command only once a press has
 * installed the hooks, so the order of the steps matters.
 */
#include "JourneyUser.h"
#include "Journeys.h"

#include "../road/RoadScene.h"

// The bridge holds the link in a pointer that needs the whole type.
#include "keyboard/QivletBLEManager.h"

#include "app/QivletConfigApp.h"
#include "app/island/NimboBarBridge.h"
#include "island/NimboBarState.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>

#include <optional>

using namespace std::chrono_literals;

namespace {

// The command the AI tool's settings hold for the event, as Claude Code finds it there.
QString claudeHookCommand(const QString& event)
{
    QFile file(QDir::home().filePath(QStringLiteral(".claude/settings.json")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The path is the hooks object, then the event's array of groups, then each group's own array
    // of hooks. Text that is not JSON, or a missing key, turns into an empty object or array in
    // Qt, so the loops below simply do not run.
    const QJsonArray groups = QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("hooks")).toObject().value(event).toArray();
    // The first command that names qivletconfig-agent wins; other hooks set for the same event are
    // passed over. For PreToolUse that is the quoted path of the program followed by: hook
    // PreToolUse.
    for (const QJsonValue& group : groups)
        for (const QJsonValue& hook : group.toObject().value(QLatin1String("hooks")).toArray())
            if (const QString command = hook.toObject().value(QLatin1String("command")).toString(); command.contains(QLatin1String("qivletconfig-agent")))
                return command;
    // Empty stands for a file that did not open as well as for a hook not found; claudeHook turns
    // both into the same fault.
    return {};
}

// Claude Code's run of its hook for the event: the command through the shell, the
// event's JSON on its input. What the hook answered, or nothing on a fault.
std::optional<QByteArray> claudeHook(JourneyUser& user, const QString& event, const QByteArray& input)
{
    // Read from the settings at each call, so a run uses the hooks as they are installed at that
    // moment.
    const QString command = claudeHookCommand(event);
    if (!user.check(!command.isEmpty(), QStringLiteral("Claude Code's settings hold no %1 hook of ours").arg(event)))
        return std::nullopt;
    // The settings hold one string with the program's path in quotes, so a shell has to split it;
    // started directly, the whole string would be taken for a program's name.
    const JourneyUser::Run run = user.run(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command}, input);
    if (!user.check(run.exitCode == 0, QStringLiteral("the %1 hook ends with %2: %3").arg(event).arg(run.exitCode).arg(QString::fromUtf8(run.standardError))))
        return std::nullopt;
    // An empty answer is still a value here: the hook ran well and printed nothing. Only nullopt
    // means a fault, and that one is already noted.
    return run.standardOutput;
}

// Compared byte for byte with the hook's output, so the order of the keys and the newline at the
// end count as well.
const QByteArray kAllow = R"({"hookSpecificOutput":{"decision":{"behavior":"allow"},"hookEventName":"PermissionRequest"}})" "\n";
// No decision: Claude Code shows its own dialog ("ask" fails its schema).
const QByteArray kAsk;

}  // namespace

// Takes the linkage from nothing installed to a tool's session served by the daemon. The later
// steps lean on the earlier ones: the hooks exist after the first press, the frames need the
// daemon on the keyboard, and the island's rest is compared before PreToolUse and after Stop.
void Journeys::agentLinkage(JourneyUser& user)
{
    // Its properties are read by name at run time. A name the object lacks gives an invalid
    // variant, which reads as false or as empty text, so a property renamed in the application
    // must be renamed here too; the compiler will not tell.
    QObject* agentLink = user.windowObject("agentLink");
    user.step(QStringLiteral("the agent tab's linkage pane"));
    if (!user.click(QStringLiteral("tabRow_agent")) || !user.click(QStringLiteral("agentSegment_status"))
        || !user.item(QStringLiteral("linkageButton")))
        return;
    user.check(user.textOf(QStringLiteral("readinessTitle")) == QStringLiteral("未就绪"),
               QStringLiteral("a fresh desktop's linkage reads \"%1\"").arg(user.textOf(QStringLiteral("readinessTitle"))));

    // The first press installs the daemon's service and the hooks; the second hands the
    // daemon the keyboard and starts it.
    user.step(QStringLiteral("一键启用联动 installs the daemon's service and the hooks"));
    // Installed is not enough: the operation must have ended too, so that the second press does
    // not meet the first one still at work.
    if (!user.click(QStringLiteral("linkageButton"))
        || !user.waitUntil([&] { return agentLink->property("isInstalled").toBool() && !agentLink->property("isAgentOperationInProgress").toBool(); },
                           QStringLiteral("the daemon's service is not installed"), 60s))
        return;
    user.check(agentLink->property("claudeHooksInstalled").toBool(), QStringLiteral("Claude Code's hooks are not installed"));
    // The install reports where it was pressed (the tools' notes), and the user answers it.
    if (user.waitUntil([&] { return user.popupShows(QStringLiteral("agentUserAlert")); }, QStringLiteral("the install reports nothing"))
        && user.click(QStringLiteral("alertButton_好")))
        user.waitUntil([&] { return user.scene().openPopups().isEmpty(); }, QStringLiteral("the install's alert stays"));
    user.step(QStringLiteral("一键启用联动 again hands the daemon the keyboard"));
    if (!user.click(QStringLiteral("linkageButton")))
        return;
    const auto readiness = [&] { return user.textOf(QStringLiteral("readinessDetail")); };
    // The whole sentence is compared because it makes three statements at once: the daemon runs,
    // the agent has the Bluetooth link, and the hooks are ready. A pane that reaches two of them
    // keeps the journey waiting.
    if (!user.waitUntil([&] { return readiness() == QStringLiteral("守护进程运行中，蓝牙由 Agent 占用，Hook 已就绪。"); },
                        QStringLiteral("the linkage reads \"%1\"").arg(readiness()), 60s))
        return;
    user.check(!user.shows(QStringLiteral("linkageButton")), QStringLiteral("一键启用联动 is still offered"));
    // Asked apart from the pane's sentence, since the lighting and the lever below need the
    // daemon's connection to the keyboard itself.
    if (!user.waitUntil([&] { return agentLink->property("isAgentBLEConnected").toBool(); },
                        QStringLiteral("the daemon does not report the keyboard held"), 60s))
        return;

    // A reference to the application's own state, so the lambdas below see it change while they
    // wait.
    NimboBarState& island = user.app().nimboBarBridge().state();
    // Rest takes both: no agent running, and a status text that has left "editing". The same test
    // serves before the first hook and after the Stop.
    const auto resting = [&] { return !island.agentRunning() && island.compactStatusSecondary() != QLatin1String("editing"); };
    user.step(QStringLiteral("with the daemon holding the keyboard and no tool at work, the island rests"));
    // Checked at once, without a wait: the island has to be at rest before the hook runs, or its
    // coding state afterwards would prove nothing.
    user.check(resting(), QStringLiteral("the island reads \"%1 · %2\"").arg(island.compactStatusPrimary(), island.compactStatusSecondary()));

    user.step(QStringLiteral("Claude Code's PreToolUse lights the keyboard, and the island follows"));
    const std::optional<QByteArray> preToolUse =
        claudeHook(user, QStringLiteral("PreToolUse"), R"({"hook_event_name":"PreToolUse","tool_name":"Bash","tool_input":{"command":"ls"}})");
    if (!preToolUse)
        return;
    // The hook for a tool's use must print nothing; it reports the event and gives Claude Code no
    // answer to act on.
    user.check(preToolUse->isEmpty(), QStringLiteral("the PreToolUse hook answers \"%1\"").arg(QString::fromUtf8(*preToolUse)));
    // The record is fetched again at each try, and the frame may stand anywhere in it, so other
    // traffic after it does no harm.
    user.waitUntil([&] { return user.keyboard({QStringLiteral("frames")}).standardOutput.contains("AA BB 90 03 CC DD"); },
                   QStringLiteral("the keyboard is not lit for a tool's use"));
    user.waitUntil(
        [&] {
            // The state's number, the status and the text shown must agree in the same try; a
            // number that arrived without its text does not pass.
            return island.liveIDEStateValue() == 3 && island.agentStatus() == NimboBarAgentStatus::coding
                   && island.compactStatusSecondary() == QLatin1String("editing");
        },
        QStringLiteral("the island shows state %1").arg(island.liveIDEStateValueValue().toString()));

    user.step(QStringLiteral("a PermissionRequest is answered from the keyboard's lever"));
    // The lever's position counts only once it is known. The wait comes before the request,
    // because the answer expected next holds for a lever on auto.
    user.waitUntil([&] { return island.leverKnown() && island.leverIsAuto(); }, QStringLiteral("the island does not show the lever on auto"));
    // The same request is sent twice, so the lever is the one thing that differs between an allow
    // and no decision.
    const QByteArray request = R"({"hook_event_name":"PermissionRequest","tool_name":"Bash","tool_input":{"command":"rm -rf build"}})";
    // A hook that failed gives no value and has noted its fault already, so the answer is read
    // only when there is one.
    if (const auto answer = claudeHook(user, QStringLiteral("PermissionRequest"), request))
        user.check(*answer == kAllow, QStringLiteral("with the lever on auto the request gets \"%1\"").arg(QString::fromUtf8(*answer)));
    // With the lever still on auto the second request would be judged against the wrong answer, so
    // a failed move ends the journey.
    if (!user.check(user.keyboard({QStringLiteral("lever"), QStringLiteral("1")}).exitCode == 0, QStringLiteral("the lever does not move")))
        return;
    // The move has to show in the application first; a request sent sooner might still be answered
    // for the old position.
    user.waitUntil([&] { return island.leverKnown() && !island.leverIsAuto(); }, QStringLiteral("the island does not show the lever moved"));
    if (const auto answer = claudeHook(user, QStringLiteral("PermissionRequest"), request))
        user.check(*answer == kAsk, QStringLiteral("with the lever moved the request gets \"%1\"").arg(QString::fromUtf8(*answer)));

    user.step(QStringLiteral("Claude Code's Stop puts the island at rest"));
    // The optional is tested for presence alone: the hook must have run, whatever it printed.
    if (claudeHook(user, QStringLiteral("Stop"), R"({"hook_event_name":"Stop","stop_hook_active":false})"))
        user.waitUntil(resting, QStringLiteral("after the Stop the island reads \"%1 · %2\"")
                                    .arg(island.compactStatusPrimary(), island.compactStatusSecondary()));
}

// For a session whose systemctl --user cannot connect. One press must install the hooks, leave no
// unit behind and keep the keyboard with the application, and the pane and the alert must give the
// same reason.
void Journeys::agentLinkageWithoutSystemd(JourneyUser& user)
{
    QObject* link = user.windowObject("bleManager");
    QObject* agentLink = user.windowObject("agentLink");
    // Used as a prefix for both the pane and the alert: the reason comes first, and what to do may
    // follow it.
    const QString noManager = QStringLiteral("这个会话没有用户级的服务管理器（systemctl --user 连不上）");
    // The segment may not be in the scene yet; it then counts as not selected, and the wait goes
    // on instead of reading through a null pointer.
    const auto applicationShown = [&] {
        QQuickItem* segment = user.scene().find(QStringLiteral("ownerSegment_0"));
        return segment && segment->property("selected").toBool();
    };
    user.step(QStringLiteral("the linkage pane says at once that nothing runs as a service, and what to do"));
    if (!user.click(QStringLiteral("tabRow_agent")) || !user.click(QStringLiteral("agentSegment_status"))
        || !user.item(QStringLiteral("linkageButton")))
        return;
    user.waitUntil([&] { return user.textOf(QStringLiteral("readinessDetail")).startsWith(noManager); },
                   QStringLiteral("the linkage reads \"%1\"").arg(user.textOf(QStringLiteral("readinessDetail"))));
    user.check(user.textOf(QStringLiteral("readinessDetail")).contains(QStringLiteral("qivletconfig-agent --socket ")),
               QStringLiteral("the linkage names no way to start the daemon by hand"));
    // Asked before the press and again after it, to show that the install does not move the
    // keyboard.
    user.waitUntil(applicationShown, QStringLiteral("the owner shown is not the application, which holds the keyboard"));

    user.step(QStringLiteral("一键启用联动 installs the hooks, no unit, and says why in one alert with the tool's words behind 详情"));
    // Codex is on this machine (a tool that is not gets no hooks).
    QDir().mkpath(QDir::home().filePath(QStringLiteral(".codex")));
    if (!user.click(QStringLiteral("linkageButton"))
        || !user.waitUntil([&] { return user.popupShows(QStringLiteral("agentUserAlert")); }, QStringLiteral("the install says nothing")))
        return;
    user.check(user.scene().openPopups().size() == 1, QStringLiteral("more than one alert opens"));
    // Taken while the alert is open, since the checks and the details below belong to this one
    // alert.
    const QString said = user.textOf(QStringLiteral("alertMessage"));
    // The message has to be in the user's words: the reason first, without the tool's own error,
    // the name BlueZ or leftover Markdown asterisks. The tool's error is looked for behind the
    // details button next.
    user.check(said.startsWith(noManager) && !said.contains(QStringLiteral("Failed to connect")) && !said.contains(QStringLiteral("BlueZ"))
                   && !said.contains(QStringLiteral("**")),
               QStringLiteral("the install says \"%1\"").arg(said));
    if (user.click(QStringLiteral("alertDetailsButton")) && user.item(QStringLiteral("alertDetailsText")))
        user.check(user.textOf(QStringLiteral("alertDetailsText")).contains(QStringLiteral("Failed to connect to bus")),
                   QStringLiteral("the details hold \"%1\"").arg(user.textOf(QStringLiteral("alertDetailsText"))));
    if (user.click(QStringLiteral("alertButton_好")))
        user.waitUntil([&] { return user.scene().openPopups().isEmpty(); }, QStringLiteral("the alert stays"));
    // Has to come before the check on the unit: that one expects a false, which would also be read
    // while the install was still under way.
    user.waitUntil([&] { return agentLink->property("hooksInstalled").toBool() && !agentLink->property("isAgentOperationInProgress").toBool(); },
                   QStringLiteral("the hooks are not installed"));
    user.check(!agentLink->property("isInstalled").toBool(), QStringLiteral("a unit that cannot run reads as installed"));

    user.step(QStringLiteral("the keyboard stays with the application, and every view says so"));
    user.waitUntil(applicationShown, QStringLiteral("the owner shown is not the application, which holds the keyboard"));
    // A link object that was not found makes the wait run out with this message rather than crash
    // the journey.
    user.waitUntil([&] { return link && link->property("isConnected").toBool(); },
                   QStringLiteral("the application does not hold the keyboard"));
    user.check(agentLink->property("keyboardHolder").toString() == QStringLiteral("qivletStudio"),
               QStringLiteral("the holder reads \"%1\"").arg(agentLink->property("keyboardHolder").toString()));
    // Hooks alone do not make the linkage ready: with no daemon on the keyboard the title stays as
    // it was before the press.
    user.check(user.textOf(QStringLiteral("readinessTitle")) == QStringLiteral("未就绪"),
               QStringLiteral("the linkage reads \"%1\"").arg(user.textOf(QStringLiteral("readinessTitle"))));
    user.check(user.textOf(QStringLiteral("connectionText")) == QStringLiteral("已连接"),
               QStringLiteral("the keyboard card reads \"%1\"").arg(user.textOf(QStringLiteral("connectionText"))));
}

// Expects a daemon that already listens on the session's socket. With no service to install, a
// single press covers both the hooks and the handover, where agentLinkage needs two.
void Journeys::agentLinkageHandStarted(JourneyUser& user)
{
    QObject* agentLink = user.windowObject("agentLink");
    user.step(QStringLiteral("the linkage pane finds the daemon started by hand"));
    if (!user.click(QStringLiteral("tabRow_agent")) || !user.click(QStringLiteral("agentSegment_status"))
        || !user.item(QStringLiteral("linkageButton")))
        return;
    // The press must find the daemon already seen, or it would be handled as on a desktop where
    // none runs.
    user.waitUntil([&] { return agentLink->property("isRunning").toBool(); }, QStringLiteral("the daemon started by hand is not seen"));

    user.step(QStringLiteral("one press of 一键启用联动 installs the hooks and hands the daemon the keyboard"));
    if (!user.click(QStringLiteral("linkageButton")))
        return;
    // A missing alert is noted but does not end the journey; whether the daemon got the keyboard
    // is still worth knowing.
    if (user.waitUntil([&] { return user.popupShows(QStringLiteral("agentUserAlert")); }, QStringLiteral("the install says nothing"))) {
        const QString said = user.textOf(QStringLiteral("alertMessage"));
        user.check(said.contains(QStringLiteral("手动启动的守护进程接手")), QStringLiteral("the install says \"%1\"").arg(said));
        if (user.click(QStringLiteral("alertButton_好")))
            user.waitUntil([&] { return user.scene().openPopups().isEmpty(); }, QStringLiteral("the alert stays"));
    }
    // The rest depends on this: neither the ready title nor the lit keyboard can be expected
    // before the daemon is the holder.
    if (!user.waitUntil([&] { return agentLink->property("keyboardHolder").toString() == QStringLiteral("agentDaemon"); },
                        QStringLiteral("the daemon does not hold the keyboard: \"%1\"").arg(agentLink->property("keyboardHolder").toString()),
                        60s))
        return;
    user.check(user.textOf(QStringLiteral("readinessTitle")) == QStringLiteral("已就绪"),
               QStringLiteral("the linkage reads \"%1\"").arg(user.textOf(QStringLiteral("readinessDetail"))));
    // The card tells the two holders apart: it reads 已连接 while the application has the keyboard,
    // and names the Agent once the daemon has it.
    user.waitUntil([&] { return user.textOf(QStringLiteral("connectionText")) == QStringLiteral("Agent 已连接"); },
                   QStringLiteral("the keyboard card reads \"%1\"").arg(user.textOf(QStringLiteral("connectionText"))));

    user.step(QStringLiteral("Claude Code's PreToolUse lights the keyboard through that daemon"));
    const std::optional<QByteArray> preToolUse =
        claudeHook(user, QStringLiteral("PreToolUse"), R"({"hook_event_name":"PreToolUse","tool_name":"Bash","tool_input":{"command":"ls"}})");
    // The proof of the handover by its effect: the hook's event has to pass through the daemon and
    // come out as a frame on the keyboard.
    if (preToolUse)
        user.waitUntil([&] { return user.keyboard({QStringLiteral("frames")}).standardOutput.contains("AA BB 90 03 CC DD"); },
                       QStringLiteral("the keyboard is not lit for a tool's use"));
}

// For a keyboard the studio has never written, with a daemon started by hand. One press must end
// with the daemon as holder, no complaint about the keys and nothing unwritten in the studio.
void Journeys::linkageOnAKeyboardAsItShips(JourneyUser& user)
{
    QObject* agentLink = user.windowObject("agentLink");
    QObject* studio = user.windowObject("studio");
    user.step(QStringLiteral("the linkage pane on a desktop with a daemon started by hand"));
    if (!user.click(QStringLiteral("tabRow_agent")) || !user.click(QStringLiteral("agentSegment_status"))
        || !user.item(QStringLiteral("linkageButton")))
        return;
    user.waitUntil([&] { return agentLink->property("isRunning").toBool(); }, QStringLiteral("the daemon started by hand is not seen"));

    user.step(QStringLiteral("one press of 一键启用联动, its alert answered"));
    if (!user.click(QStringLiteral("linkageButton")))
        return;
    // With an AI tool here the click installs its hooks and says so; with none there is
    // nothing to install, and the click only hands the keyboard over.
    if (user.waitUntil(
            [&] {
                // Either outcome ends the wait. The alert is then asked for once more, because a
                // click that led straight to ready leaves none to answer.
                return user.popupShows(QStringLiteral("agentUserAlert"))
                       || user.textOf(QStringLiteral("readinessTitle")) == QStringLiteral("已就绪");
            },
            QStringLiteral("the click does nothing"), std::chrono::seconds(60))
        && user.popupShows(QStringLiteral("agentUserAlert")) && user.click(QStringLiteral("alertButton_好")))
        user.waitUntil([&] { return user.scene().openPopups().isEmpty(); }, QStringLiteral("the alert stays"));

    // Codex's trust of new hooks is given in Codex alone: until then the page names that and
    // nothing else.
    user.step(QStringLiteral("the linkage reads ready, or waits only for Codex's trust, once the daemon holds a keyboard whose reject key refuses"));
    user.waitUntil(
        [&] {
            // The daemon must be the holder in both cases. After that a ready title passes, and so
            // does a detail that starts with Codex's untrusted hooks; another reason for not being
            // ready keeps the wait going until the minute is over.
            return agentLink->property("keyboardHolder").toString() == QStringLiteral("agentDaemon")
                   && (user.textOf(QStringLiteral("readinessTitle")) == QStringLiteral("已就绪")
                       || user.textOf(QStringLiteral("readinessDetail")).startsWith(QStringLiteral("Codex 的 Hook 待信任")));
        },
        QStringLiteral("the linkage reads \"%1\": %2, the keyboard held by %3")
            .arg(user.textOf(QStringLiteral("readinessTitle")), user.textOf(QStringLiteral("readinessDetail")),
                 agentLink->property("keyboardHolder").toString()),
        std::chrono::seconds(60));
    // Asked separately, because the pane may be showing Codex's trust and not a word about the
    // keys.
    user.check(agentLink->property("keyboardKeysProblem").toString().isEmpty(),
               QStringLiteral("the keys read \"%1\"").arg(agentLink->property("keyboardKeysProblem").toString()));
    // Setting the reject key must not leave the studio with changes to write. Without a studio
    // object the check fails and reports -1.
    user.check(studio && studio->property("dirtyCount").toInt() == 0,
               QStringLiteral("the studio counts %1 unwritten").arg(studio ? studio->property("dirtyCount").toInt() : -1));
}
