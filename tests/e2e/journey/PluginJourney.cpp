/*
 * Takes plug-ins through their life in the running application: installing from a package,
 * answering a call, uninstalling, being placed as a folder and moved out, and losing the reaper
 * process. The journeys work through the market's library page and read the state from each
 * plug-in's row. Direct calls through the runtime and lookups in the process table confirm what
 * the page says. Steps build on one another, so a failed click or wait usually ends the journey.
 */
#include "DetachingPlugin.h"
#include "EchoPackage.h"
#include "JourneyUser.h"
#include "Journeys.h"

#include "../road/RoadScene.h"
#include "../../plugins/ProcessTable.h"

#include "foundation/Paths.h"
#include "plugins/JSONValue.h"
#include "plugins/PluginRuntime.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonObject>
#include <QQuickItem>

#include <X11/keysym.h>

#include <csignal>
#include <memory>
#include <optional>

using namespace std::chrono_literals;

namespace {

// What a direct call of the plug-in through the application's runtime answered:
// its result, or the error's text.
struct CallOutcome {
    // Empty when the call ended in an error, and then error holds its text; after a successful
    // call error is empty.
    std::optional<JSONValue> result;
    QString error;
};

// An empty return means that no answer came in time, which is different from an outcome without a
// result, where the call did end but with an error. The checks after removal rely on this: they
// want an ended call that has no result.
std::optional<CallOutcome> callEcho(JourneyUser& user, const JSONValue& params)
{
    // Kept by the completion too, which may come after the wait has given up.
    auto outcome = std::make_shared<std::optional<CallOutcome>>();
    PluginRuntime::shared().call(QLatin1String(EchoPackage::id), QLatin1String(EchoPackage::method), params, 10.0,
                                 [outcome](PluginCallResult result) {
                                     *outcome = result.ok() ? CallOutcome{result.value(), {}}
                                                            : CallOutcome{std::nullopt, result.error().description()};
                                 });
    if (!user.waitUntil([&] { return outcome->has_value(); }, QStringLiteral("the plug-in's call does not end"), 30s))
        return std::nullopt;
    return *outcome;
}

// The plug-in's reaper: this program's child of that name (only one plug-in runs).
qint64 pluginReaper()
{
    for (const qint64 child : ProcessTable::childrenOf(QCoreApplication::applicationPid())) {
        // The full name is tested for starting with the process's name, not the other way round,
        // because the system may shorten it: Linux keeps 15 characters, which leaves
        // "qivlet-plugin-r". An empty name would match anything and is ruled out first.
        const QByteArray name = ProcessTable::nameOf(child);
        if (!name.isEmpty() && QByteArray("qivlet-plugin-reaper").startsWith(name))
            return child;
    }
    // Zero stands for no reaper. A caller must test for it before signalling, since kill with pid
    // 0 reaches the caller's own process group.
    return 0;
}

}  // namespace

void Journeys::pluginReaperKilled(JourneyUser& user)
{
    const QString sessions = qEnvironmentVariable(DetachingPlugin::sessionsVariable);
    const QString row = QStringLiteral("libraryRow_") + QLatin1String(DetachingPlugin::id);
    // Looks the row up at each call and gives an empty text while it is absent, so it can be
    // polled before the row exists.
    const auto pill = [&] {
        QQuickItem* listed = user.scene().find(row);
        return listed ? user.textOf(QStringLiteral("statusPillTitle"), listed) : QString();
    };
    // The newest run's helper session, once its shell and both sleeps run.
    const auto helperRuns = [&](int run, qint64* session) {
        // Each run is expected to add one leader to the list, so run 2 needs exactly two entries
        // and takes the last. Until the count fits, the session is set to 0 and the answer is
        // false.
        const QList<qint64> leaders = ProcessTable::pidsIn(sessions);
        *session = leaders.size() == run ? leaders.last() : 0;
        return *session > 0 && ProcessTable::inSession(*session).size() == 3;
    };

    user.step(QStringLiteral("the plug-in placed in the folder runs, its helper in a session of its own"));
    if (!user.click(QStringLiteral("tabRow_agent")) || !user.click(QStringLiteral("pluginMarketEntry"))
        || !user.waitUntil([&] { return pill() == QStringLiteral("运行中"); }, QStringLiteral("the plug-in's row reads \"%1\"").arg(pill()), 60s))
        return;
    // Filled in by helperRuns and kept, because the session must still be known after the reaper
    // is gone.
    qint64 session = 0;
    if (!user.waitUntil([&] { return helperRuns(1, &session); }, QStringLiteral("its helper does not run"), 30s))
        return;
    const qint64 reaper = pluginReaper();
    if (!user.check(reaper > 0, QStringLiteral("no qivlet-plugin-reaper runs for it")))
        return;

    user.step(QStringLiteral("kill -9 of its qivlet-plugin-reaper: nothing of the plug-in is left, and its row says it stopped"));
    if (!user.check(::kill(pid_t(reaper), SIGKILL) == 0, QStringLiteral("the reaper cannot be killed")))
        return;
    // The helper has a session of its own, so looking at the reaper's process group would not find
    // it. The session and the group are therefore checked separately.
    user.waitUntil([&] { return ProcessTable::inSession(session).isEmpty(); },
                   QStringLiteral("%1 of its helper's processes still run").arg(ProcessTable::inSession(session).size()));
    // The plug-in ran in the reaper's process group.
    user.waitUntil([&] { return ProcessTable::inGroup(reaper).isEmpty(); }, QStringLiteral("the plug-in still runs"));
    // It had loaded: its row says it stopped, and why.
    user.waitUntil([&] { return pill().startsWith(QStringLiteral("已停止：")); },
                   QStringLiteral("the plug-in's row does not say it stopped"));

    user.step(QStringLiteral("重新加载 runs it again, with a helper of its own, until the program ends"));
    if (!user.click(row) || !user.click(QStringLiteral("installedReloadButton")))
        return;
    // Without the variable the journey ends here with the plug-in running. With it, the journey
    // stays on for the program to be killed from outside.
    if (!user.waitUntil([&] { return helperRuns(2, &session); }, QStringLiteral("the reloaded plug-in's helper does not run"), 30s)
        || !qEnvironmentVariableIsSet(DetachingPlugin::killedVariable))
        return;
    // The step's text ends with the new reaper's pid, looked up again because the earlier reaper
    // was killed.
    user.step(QLatin1String(DetachingPlugin::waitsText) + QString::number(pluginReaper()));
    // The condition can never hold, so this just keeps the program alive for up to 120 seconds;
    // reaching the end means that the expected kill did not come.
    user.waitUntil([] { return false; }, QStringLiteral("the program was not killed"), 120s);
}

void Journeys::plugins(JourneyUser& user)
{
    const QString id = QLatin1String(EchoPackage::id);
    const QString row = QStringLiteral("libraryRow_") + id;
    user.step(QStringLiteral("the plug-in market's library, empty"));
    if (!user.click(QStringLiteral("tabRow_agent")) || !user.click(QStringLiteral("pluginMarketEntry"))
        || !user.item(QStringLiteral("emptyLibraryTile")))
        return;

    // Shared by the cancelled and the accepted install, so both go through the same file choice
    // and differ only in how the approval is answered.
    const auto choosePackage = [&] {
        return user.chooseFile(QStringLiteral("libraryInstallFileButton"), QDir::home().filePath(QLatin1String(EchoPackage::file)))
               && user.waitUntil([&] { return user.popupShows(QStringLiteral("marketApprovalAlert")); },
                                 QStringLiteral("the package's approval is not asked"), 60s);
    };
    user.step(QStringLiteral("从文件安装 with the echo plug-in's package, then Escape at its approval"));
    if (!choosePackage())
        return;
    user.pressKey(XK_Escape);
    if (!user.waitUntil([&] { return !user.popupShows(QStringLiteral("marketApprovalAlert")); },
                        QStringLiteral("the approval stays open on Escape")))
        return;
    // Looked at after the approval has closed, so that the row's absence is the result of Escape
    // and not of a question still open.
    user.check(!user.shows(row), QStringLiteral("Escape at the approval installed the plug-in"));

    user.step(QStringLiteral("从文件安装 once more"));
    if (!choosePackage())
        return;
    const QString title = user.textOf(QStringLiteral("alertTitle"));
    const QString message = user.textOf(QStringLiteral("alertMessage"));
    user.check(title == QStringLiteral("安装 %1？").arg(QLatin1String(EchoPackage::name)), QStringLiteral("the approval asks \"%1\"").arg(title));
    user.check(message.contains(QStringLiteral("ID：") + id) && message.contains(QStringLiteral("来源：本地安装包"))
                   && message.contains(QStringLiteral("权限：host/log")),
               QStringLiteral("the approval tells \"%1\"").arg(message));

    user.step(QStringLiteral("安装并运行: the plug-in is installed and runs"));
    // The wait accepts either ending, the row or the error, so a failed install is told at once
    // with its own reason and does not use up the full time.
    if (!user.click(QStringLiteral("alertButton_安装并运行")))
        return;
    // A failed install tells why under the library's title.
    user.waitUntil([&] { return user.shows(row) || user.shows(QStringLiteral("libraryOperationError")); },
                   QStringLiteral("the install shows neither its row nor an error"), 60s);
    if (!user.shows(row) && user.shows(QStringLiteral("libraryOperationError"))) {
        user.check(false, QStringLiteral("the install failed: %1").arg(user.textOf(QStringLiteral("libraryOperationError"))));
        return;
    }
    if (!user.shows(row)) {
        QObject* market = nullptr;
        // Climbs from the list block through its parents until one has a market property holding
        // an object. An item without that property yields null, and the loop goes on to the next
        // parent.
        for (QQuickItem* at = user.scene().find(QStringLiteral("libraryListBlock")); at && !market; at = at->parentItem())
            market = at->property("market").value<QObject*>();
        // Neither ending showed, so the market's own state goes into the failure text. The arg
        // calls fill the lowest markers left: the first takes %1 and %2, the number %3, the last
        // %4 to %6, so their order must follow the text.
        if (market)
            user.fail(QStringLiteral("the market: busy %1 (%2), %3 installed, pending %4, errors %5, content %6")
                          .arg(market->property("busy").toString(), market->property("busyPluginID").toString())
                          .arg(market->property("installed").toList().size())
                          .arg(market->property("hasPendingInstall").toString(), market->property("discoveryErrors").toStringList().join(QStringLiteral("; ")),
                               market->property("content").toString()));
    }
    QQuickItem* listed = user.item(row);
    if (!listed)
        return;
    // The row is found anew at each poll, since the list may replace its item while the plug-in
    // starts; a pointer kept from before could be stale.
    user.waitUntil([&] { return (listed = user.scene().find(row)) && user.textOf(QStringLiteral("statusPillTitle"), listed) == QStringLiteral("运行中"); },
                   QStringLiteral("the plug-in's row reads \"%1\"").arg(listed ? user.textOf(QStringLiteral("statusPillTitle"), listed) : QString()), 60s);
    if (!user.click(row) || !user.item(QStringLiteral("installedMethods")))
        return;
    user.check(user.textOf(QStringLiteral("installedMethods")).contains(QLatin1String(EchoPackage::method)),
               QStringLiteral("its page lists the methods \"%1\"").arg(user.textOf(QStringLiteral("installedMethods"))));

    user.step(QStringLiteral("the plug-in answers a call"));
    // The echo is expected to return its parameters unchanged, so this one value serves as both
    // the question and the expected answer. It is used again after each removal.
    const JSONValue params = *JSONValue::fromQJson(QJsonObject{{"text", QStringLiteral("你好，回声")}});
    if (const std::optional<CallOutcome> call = callEcho(user, params))
        user.check(call->result == params, QStringLiteral("the call answers %1").arg(call->result ? QString::fromUtf8(call->result->serialize().value_or("?")) : call->error));

    user.step(QStringLiteral("移到废纸篓 uninstalls it"));
    if (!user.click(QStringLiteral("installedTrashButton"))
        || !user.waitUntil([&] { return user.shows(QStringLiteral("emptyLibraryTile")) && !user.shows(row); },
                           QStringLiteral("the plug-in stays in the library"), 60s))
        return;
    // An empty library does not prove that the runtime has let go of the plug-in, so it is called
    // directly and must end without a result.
    if (const std::optional<CallOutcome> call = callEcho(user, params))
        user.check(!call->result, QStringLiteral("the uninstalled plug-in still answers"));

    user.step(QStringLiteral("its folder moved into the plug-in folder runs by itself, and goes when moved out"));
    const QString unpacked = QDir::home().filePath(QLatin1String(EchoPackage::folder));
    // The row is still looked up by the plug-in's id, not by this folder name.
    const QString placed = Paths::pluginsRoot() + QStringLiteral("/echo-folder");
    // The plug-in folder may not exist yet, and a rename into a missing folder fails, so it is
    // made first.
    if (!user.check(QDir().mkpath(Paths::pluginsRoot()) && QDir().rename(unpacked, placed),
                    QStringLiteral("the folder cannot be moved into the plug-in folder")))
        return;
    const auto pill = [&] {
        QQuickItem* listed = user.scene().find(row);
        return listed ? user.textOf(QStringLiteral("statusPillTitle"), listed) : QString();
    };
    if (!user.waitUntil([&] { return pill() == QStringLiteral("运行中"); },
                        QStringLiteral("the placed plug-in's row reads \"%1\"").arg(pill()), 30s))
        return;
    // Moves the folder back to where it came from, with no click in the application: the library
    // has to notice the removal by itself.
    if (!user.check(QDir().rename(placed, unpacked), QStringLiteral("the folder cannot be moved out again")))
        return;
    if (!user.waitUntil([&] { return !user.shows(row) && user.shows(QStringLiteral("emptyLibraryTile")); },
                        QStringLiteral("the plug-in moved out stays in the library"), 30s))
        return;
    if (const std::optional<CallOutcome> call = callEcho(user, params))
        user.check(!call->result, QStringLiteral("the plug-in moved out still answers"));
}
