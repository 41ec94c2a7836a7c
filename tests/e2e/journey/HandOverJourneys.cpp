/*
 * Follows the keyboard from the daemon to the studio and back. The shared helper waits until the
 * studio is connected and the agent manager reports the keyboard lent; one journey ends there, the
 * other goes on to write, finish editing and see a hook's light arrive. The order counts, since
 * handing back needs a keyboard that was borrowed.
 */
#include "JourneyUser.h"
#include "Journeys.h"

#include "agentmanager/AgentManager.h"

using namespace std::chrono_literals;

namespace {

// Gives an empty text without a studio object, so it can be used in messages and conditions
// without a test.
QString studioText(JourneyUser& user, const char* property)
{
    QObject* studio = user.windowObject("studio");
    return studio ? studio->property(property).toString() : QString();
}

// The studio shown on the keyboard, which the daemon beside the application has lent it.
bool studioBorrowsTheKeyboard(JourneyUser& user)
{
    user.step(QStringLiteral("the studio borrows the keyboard from the daemon"));
    // Success implies that this object exists, because the condition below tests it; the hand-back
    // journey relies on that when it reads the studio directly.
    QObject* studio = user.windowObject("studio");
    const AgentManager& agents = AgentManager::shared();
    return user.item(QStringLiteral("studioInspectorPane"))
           && user.waitUntil([&] { return studio && studio->property("isLinkConnected").toBool() && agents.isKeyboardLent(); },
                             QStringLiteral("the studio does not hold the keyboard (lent: %1)").arg(agents.isKeyboardLent()));
}

}  // namespace

// The leading :: reaches the helper above; without it the function would call itself without end.
void Journeys::studioBorrowsTheKeyboard(JourneyUser& user) { ::studioBorrowsTheKeyboard(user); }

void Journeys::studioHandsTheKeyboardBack(JourneyUser& user)
{
    if (!::studioBorrowsTheKeyboard(user))
        return;
    QObject* studio = user.windowObject("studio");
    user.step(QStringLiteral("写入键盘, then 完成编辑"));
    if (!user.click(QStringLiteral("writeButton")))
        return;
    // Not syncing alone is also true before the write has begun, so the result alert has to show
    // as well.
    if (!user.waitUntil([&] { return !studio->property("isSyncing").toBool() && studio->property("showsWriteResultAlert").toBool(); },
                        QStringLiteral("the write does not end: ") + studioText(user, "syncStatusMessage"), 90s)
        || !user.click(QStringLiteral("alertButton_完成编辑")))
        return;

    user.step(QStringLiteral("the daemon holds the keyboard again and a Stop hook lights it"));
    const QString done = QStringLiteral("已返回键盘控制，Agent 将接管蓝牙。");
    user.waitUntil([&] { return studioText(user, "syncStatusMessage") == done; },
                   QStringLiteral("the status line reads \"%1\"").arg(studioText(user, "syncStatusMessage")), 60s);
    user.check(!AgentManager::shared().isKeyboardLent(), QStringLiteral("the keyboard is still lent"));
    // Counted before the hook runs, so a light already sent cannot pass for the hook's: with 2
    // frames before, the wait ends at 3.
    const int lit = static_cast<int>(user.keyboard({QStringLiteral("frames")}).standardOutput.count("AA BB 90 05 CC DD"));
    const JourneyUser::Run hook = user.run(QStringLiteral("qivletconfig-agent"), {QStringLiteral("hook"), QStringLiteral("Stop")}, "{}");
    user.check(hook.exitCode == 0, QStringLiteral("the Stop hook ends with %1: %2").arg(hook.exitCode).arg(QString::fromUtf8(hook.standardError)));
    // The hook may end before its light arrives, hence the wait. Each look starts the simulator's
    // program again.
    user.waitUntil([&] { return user.keyboard({QStringLiteral("frames")}).standardOutput.count("AA BB 90 05 CC DD") > lit; },
                   QStringLiteral("the Stop hook's light does not reach the keyboard"));
}
