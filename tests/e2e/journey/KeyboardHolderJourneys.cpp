/*
 * Takes a user through the states in which the keyboard belongs to this copy of the program, to
 * another copy or to the agent daemon, and checks what the window says and allows in each. A
 * journey first waits until the agent manager or the window reports the state it is about, then
 * compares the texts shown, and returns early where the later steps would make no sense. Faults
 * are counted by the JourneyUser, so an early return needs no report of its own. Journeys that run
 * as a pair, one in each copy, meet through files named in the environment and through the stored
 * configuration, which is why the order of their edits, waits and files matters.
 */
#include "JourneyUser.h"
#include "Journeys.h"
#include "StudioEdits.h"

#include "../road/RoadScene.h"

#include "agentmanager/AgentManager.h"
#include "agentmanager/BluetoothConnectionOwner.h"
#include "agentmanager/BluetoothHandOverTexts.h"
#include "agentmanager/StudioKeyboardLease.h"

#include "app/QivletConfigApp.h"
#include "app/island/NimboBarBridge.h"
#include "app/island/NimboBarMagneticBaseStatusModel.h"

#include "studio/QivletStudioStore.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QQuickItem>
#include <QQuickWindow>

#include <csignal>

using namespace std::chrono_literals;

namespace {

// Compared whole with the write's alert, and used as the beginning of the longer alert in
// holderWritesWhatTheOtherKept: a change to the application's wording has to be made here too.
const QString kHolderWritten = QStringLiteral("配置已成功写入键盘，并收到固件确认。");

// Reads a property of the studio object by name, so a renamed property is not noticed by the
// compiler. Without a studio the result is an empty string, which lets wait conditions call this
// at any time.
QString holderStudioText(JourneyUser& user, const char* property)
{
    QObject* studio = user.windowObject("studio");
    return studio ? studio->property(property).toString() : QString();
}

// A missing studio counts as not connected, so that this can be polled while the application is
// still starting.
bool holderStudioConnected(JourneyUser& user)
{
    QObject* studio = user.windowObject("studio");
    return studio && studio->property("isLinkConnected").toBool();
}

// The window as it shows, kept where the road's test asked for it (QIVLET_JOURNEY_SHOT,
// with `suffix` before its ".png").
void holderKeepAShot(JourneyUser& user, const char* what, const QString& suffix = {})
{
    // Without the variable no shot is wanted: the step is skipped, and that is no fault.
    QString path = qEnvironmentVariable("QIVLET_JOURNEY_SHOT");
    if (path.isEmpty())
        return;
    // The suffix keeps a journey's later shots from overwriting its first: "shot.png" with
    // "-device-page" becomes "shot-device-page.png". It goes in before the last dot, so the path
    // given needs a file extension.
    if (!suffix.isEmpty())
        path.insert(path.lastIndexOf(QLatin1Char('.')), suffix);
    user.step(QStringLiteral("a shot of the window: ") + QLatin1String(what));
    user.check(user.scene().window().grabWindow().save(path), QStringLiteral("the shot cannot be kept at ") + path);
}

// The write bar's 写入键盘 shows and takes no click.
void holderWriteIsRefused(JourneyUser& user)
{
    // item() has already counted a fault when the button does not show, so the return adds none.
    QQuickItem* write = user.item(QStringLiteral("writeButton"));
    if (!write)
        return;
    user.check(!write->isEnabled(), QStringLiteral("写入键盘 takes a click while the keyboard is not the studio's"));
    // The click goes to the button's place although it is disabled, because the claim to test is
    // that a real click there has no effect, not just that the button looks disabled.
    user.clickWhereItShows(write, QStringLiteral("the disabled writeButton"));
    user.check(!user.windowObject("studio")->property("isSyncing").toBool(), QStringLiteral("a write started"));
}

// The key (`part`, "key2") of the first mode gets `description` typed into its field.
bool holderDescribe(JourneyUser& user, const QString& part, const QString& description)
{
    // The mode is chosen before the key, since the description belongs to the pair of them. The
    // chain stops at the first step that fails, and that step has reported its own fault. The text
    // typed replaces what the field held.
    return user.click(QStringLiteral("modeSegment_%1").arg(StudioEdits::mode)) && user.click(QStringLiteral("partTab_") + part)
           && user.waitUntil([&] { return user.shows(QStringLiteral("descriptionField")); }, QStringLiteral("no description field"))
           && user.typeInto(QStringLiteral("descriptionField"), description);
}

// 写入键盘 clicked, and the write ends: its alert shows.
bool holderWrites(JourneyUser& user)
{
    // True means that the write ended, not that it succeeded: a caller who cares compares
    // writeResultAlertMessage. Both properties are awaited because isSyncing alone is also false
    // before the write has begun. The alert is still open on return, so the caller has to close it
    // with one of its buttons before going on in the window.
    QObject* studio = user.windowObject("studio");
    return user.click(QStringLiteral("writeButton"))
           && user.waitUntil([&] { return !studio->property("isSyncing").toBool() && studio->property("showsWriteResultAlert").toBool(); },
                             QStringLiteral("the write does not end: ") + holderStudioText(user, "syncStatusMessage"), 90s);
}

// The description of that key of the first mode, as stored.
QString storedDescription(QivletKeyRole role)
{
    // Reads the stored configuration afresh at each call instead of asking the running studio, so
    // it shows what has really been kept, by this copy or by another one. Nothing stored gives an
    // empty string, as an empty description does.
    const std::optional<QivletStudioDraft> stored = QivletStudioStore().load();
    return stored ? stored->draft(QivletModeSlot::mode0).key(role).description : QString();
}

// Key 2 of the first mode gets `description`, and 写入键盘 writes it: the keyboard confirms.
void holderDescribeAndWrite(JourneyUser& user, const QString& description)
{
    user.step(QStringLiteral("\"%1\" typed into key 2's description and written").arg(description));
    if (!holderDescribe(user, QLatin1String(StudioEdits::keyPart), description) || !holderWrites(user))
        return;
    // The end of the write is not enough here; the exact text tells a confirmed write from a
    // failed one, and from one that also names changes of another window.
    const QString said = holderStudioText(user, "writeResultAlertMessage");
    user.check(said == kHolderWritten, QStringLiteral("the write's alert says \"%1\"").arg(said));
    // Closes the alert and stays in the studio. The alert's other button, 完成编辑, hands the keyboard
    // back to the daemon in holderHandsBackThenSaves.
    user.click(QStringLiteral("alertButton_继续编辑"));
}

}  // namespace

void Journeys::anotherCopyHoldsTheKeyboard(JourneyUser& user)
{
    const AgentManager& agents = AgentManager::shared();
    // The expected sentence is built from the other copy's display alone, with the function for
    // hand-over texts, so that the checks below follow a change of its wording. The display has to
    // be the one that copy really runs on, or none of the comparisons match.
    KeyboardClaim::Holder holder;
    holder.display = qEnvironmentVariable("QIVLET_JOURNEY_HOLDER_DISPLAY");
    const QString holds = BluetoothHandOverTexts::anotherCopyHolds(holder);
    user.step(QStringLiteral("this copy connects nothing and says which copy holds the keyboard"));
    if (!user.item(QStringLiteral("studioInspectorPane"))
        || !user.waitUntil([&] { return agents.keyboardHolder() == KeyboardHolder::anotherCopy; },
                           QStringLiteral("the holder reads %1").arg(agents.keyboardHolderText())))
        return;
    user.check(agents.keyboardProblem() == holds, QStringLiteral("the agent manager says \"%1\"").arg(agents.keyboardProblem()));
    // The agent manager's answer is checked at once, but the write bar is awaited: its item may
    // take up the text a little after the state has changed.
    user.waitUntil([&] { return user.textOf(QStringLiteral("keyboardProblem")) == holds; },
                   QStringLiteral("the write bar says \"%1\"").arg(user.textOf(QStringLiteral("keyboardProblem"))));
    user.check(holderStudioText(user, "syncStatusMessage") == holds,
               QStringLiteral("the status line says \"%1\"").arg(holderStudioText(user, "syncStatusMessage")));
    // A retry belongs to a request that got no answer, as in studioAsksAStoppedDaemon; here
    // another copy has the keyboard, and the window should not offer one.
    user.check(!user.shows(QStringLiteral("retryKeyboardButton")), QStringLiteral("a retry is offered"));
    holderWriteIsRefused(user);
    user.check(!holderStudioConnected(user), QStringLiteral("this copy connected the keyboard"));
    holderKeepAShot(user, "the second copy");

    user.step(QStringLiteral("the device page says the same and offers no connect"));
    if (!user.click(QStringLiteral("deviceCard")))
        return;
    QQuickItem* connect = user.item(QStringLiteral("connectButton"));
    // The page's buttons say whether they act (actionEnabled) and why not (help).
    user.check(connect && !connect->property("actionEnabled").toBool(), QStringLiteral("连接设备 is offered on the device page"));
    user.check(connect && connect->property("help").toString() == holds,
               QStringLiteral("连接设备 says \"%1\"").arg(connect ? connect->property("help").toString() : QString()));
    // What the page reads of a keyboard it does not hold: nothing.
    user.check(user.textOf(QStringLiteral("connectionStatus")) == QStringLiteral("另一窗口已连接"),
               QStringLiteral("基本设置 says \"%1\"").arg(user.textOf(QStringLiteral("connectionStatus"))));
    holderKeepAShot(user, "the device page", QStringLiteral("-device-page"));
    // Leaves the device page, since the checks after the holder's end look at the write bar and
    // the connect tip.
    if (!user.click(QStringLiteral("tabRow_hardware")))
        return;

    // An unset or unreadable variable gives 0, and the journey ends here without a fault: the
    // second half is taken only when the process to end is named. The guard also matters for
    // kill(), which takes 0 as the caller's own process group and -1 as every process it may
    // signal.
    const qint64 holderPid = qEnvironmentVariableIntValue("QIVLET_JOURNEY_HOLDER_PID");
    if (holderPid <= 0)
        return;
    user.step(QStringLiteral("the copy that holds the keyboard quits: this one takes it, and its status line follows"));
    // Counted before the other copy is ended: one client means that the holder is connected and
    // this copy did not join it. The same count after the take-over, with the studio connected,
    // means that the one client is now this copy.
    user.check(user.keyboard({QStringLiteral("state")}).standardOutput.contains("\"clients\":1"),
               QStringLiteral("the keyboard has two clients"));
    // kill() returning 0 says only that the signal was sent. The take-over itself is awaited, and
    // needs both signs: the agent manager names this program as the holder, and the studio has its
    // connection.
    if (!user.check(::kill(pid_t(holderPid), SIGTERM) == 0, QStringLiteral("the other copy cannot be ended"))
        || !user.waitUntil([&] { return agents.keyboardHolder() == KeyboardHolder::qivletStudio && holderStudioConnected(user); },
                           QStringLiteral("the keyboard never came here: the holder reads %1").arg(agents.keyboardHolderText()), 90s))
        return;
    // Awaited apart from the holder, because the status line is a text of the studio's own and
    // could keep the old sentence after the keyboard has come here.
    user.waitUntil([&] { return holderStudioText(user, "syncStatusMessage") != holds; },
                   QStringLiteral("the status line still says \"%1\"").arg(holds));
    user.check(!user.shows(QStringLiteral("keyboardProblem")), QStringLiteral("the write bar still says why not"));
    // The tip to connect a keyboard goes with the state it was for.
    if (QQuickItem* tip = user.item(QStringLiteral("deviceConnectTip")))
        user.waitUntil([&] { return !tip->property("bubbleShown").toBool() && tip->property("shown").toReal() == 0; },
                       QStringLiteral("the tip to connect a keyboard stays while it is connected"));
    user.check(user.keyboard({QStringLiteral("state")}).standardOutput.contains("\"clients\":1"),
               QStringLiteral("the keyboard has another client than this copy"));
    holderKeepAShot(user, "after the holder quit", QStringLiteral("-after-the-holder-quit"));
}

// The holder's half of a pair with otherCopyKeepsAChange. The edit of key 2 has to be stored
// before the other copy asks to quit, since that copy's question is expected to name it.
void Journeys::holderWritesWhatTheOtherKept(JourneyUser& user)
{
    user.step(QStringLiteral("this copy holds the keyboard"));
    if (!user.item(QStringLiteral("studioInspectorPane"))
        || !user.waitUntil([&] { return holderStudioConnected(user); }, QStringLiteral("the keyboard never connected"), 90s))
        return;
    user.step(QStringLiteral("key 2's description \"B2\" is kept, not written"));
    if (!holderDescribe(user, QStringLiteral("key2"), QStringLiteral("B2")))
        return;
    user.step(QStringLiteral("its own change is kept; the other copy may come"));
    const QString otherDone = qEnvironmentVariable("QIVLET_JOURNEY_OTHER_DONE");
    // The wait is long because the other copy's whole journey lies within it, with waits of up to
    // 60 seconds of its own.
    if (!user.waitUntil([&] { return QFile::exists(otherDone); }, QStringLiteral("the other copy never quit"), 300s))
        return;
    user.step(QStringLiteral("写入键盘 sends what the other copy kept too, and says so"));
    if (!holderWrites(user))
        return;
    const QString said = holderStudioText(user, "writeResultAlertMessage");
    // The alert names key 1 and not key 2, though both are written: "B2" was typed here, and just
    // what came from the other window is pointed out. The match is exact, so a further change
    // named in the alert would be a fault.
    user.check(said == kHolderWritten + QStringLiteral("\n\n其中 Key 1 · Mode 1 来自另一个窗口保存的更改。"),
               QStringLiteral("the write's alert says \"%1\"").arg(said));
    user.click(QStringLiteral("alertButton_继续编辑"));
    // In the stored draft, key 1 is the voice role and key 2 the approve role. Both are looked at,
    // since a copy that saved its own draft over the other's would lose one of them.
    user.check(storedDescription(QivletKeyRole::voice) == QStringLiteral("Unwritten1")
                   && storedDescription(QivletKeyRole::approve) == QStringLiteral("B2"),
               QStringLiteral("the stored configuration lost a change"));
}

void Journeys::otherCopyKeepsAChange(JourneyUser& user)
{
    const AgentManager& agents = AgentManager::shared();
    user.step(QStringLiteral("the other copy holds the keyboard"));
    if (!user.item(QStringLiteral("studioInspectorPane"))
        || !user.waitUntil([&] { return agents.keyboardHolder() == KeyboardHolder::anotherCopy; },
                           QStringLiteral("the holder reads %1").arg(agents.keyboardHolderText()), 60s))
        return;
    user.step(QStringLiteral("key 1's description \"Unwritten1\" is kept here"));
    if (!holderDescribe(user, QStringLiteral("key1"), QStringLiteral("Unwritten1")))
        return;
    // Saving may come after the last key stroke, so the store is polled. The quit must not be
    // asked before this, as its question is to name the kept change.
    user.waitUntil([] { return storedDescription(QivletKeyRole::voice) == QStringLiteral("Unwritten1"); },
                   QStringLiteral("the change is not kept"));
    user.step(QStringLiteral("the status menu's quit asks first, naming the change"));
    // The status menu is not an item of the window, so it is looked for among the application's
    // top-level widgets, by its title, and the action by its text. A changed title or text shows
    // up as "the status menu has no quit".
    QAction* quit = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* menu = qobject_cast<QMenu*>(widget); menu && menu->title() == QLatin1String("Qivlet"))
            for (QAction* action : menu->actions())
                if (action->text() == QStringLiteral("退出 Qivlet Studio"))
                    quit = action;
    if (!user.check(quit != nullptr, QStringLiteral("the status menu has no quit")))
        return;
    // Earlier boxes stay in the list, so the count from before the quit tells a new question from
    // an old one. The JourneyUser answers the box itself; the journey reads afterwards what it
    // said.
    const qsizetype before = user.messageBoxes().size();
    quit->trigger();
    if (!user.waitUntil([&] { return user.messageBoxes().size() > before; }, QStringLiteral("the quit asks nothing")))
        return;
    const QString asked = user.messageBoxes().last();
    // Two changes are expected although one was typed here: key 1 by this copy, and key 2 by the
    // copy that holds the keyboard, read from the configuration they share.
    user.check(asked.startsWith(QStringLiteral("退出 Qivlet Studio？"))
                   && asked.contains(QStringLiteral("还有 2 项更改没有写入键盘（Key 1 · Mode 1、Key 2 · Mode 1）；它们保留在本机")),
               QStringLiteral("the quit asks \"%1\"").arg(asked));
}

void Journeys::holderHandsBackThenSaves(JourneyUser& user)
{
    const AgentManager& agents = AgentManager::shared();
    user.step(QStringLiteral("this copy borrows the keyboard"));
    // Being connected is not enough: isKeyboardLent() tells a keyboard borrowed from the daemon
    // from one the studio simply holds, and the hand-back below needs a daemon to go to.
    if (!user.item(QStringLiteral("studioInspectorPane"))
        || !user.waitUntil([&] { return holderStudioConnected(user) && agents.isKeyboardLent(); },
                           QStringLiteral("the keyboard never came here"), 90s))
        return;
    user.step(QStringLiteral("Mode 1's key 4 selected, 写入键盘, then 完成编辑"));
    // Key 4 is selected before the write, so that its description field is ready after the
    // hand-back and the later edit is typing alone, with no mode or key chosen again.
    if (!user.click(QStringLiteral("modeSegment_%1").arg(StudioEdits::mode)) || !user.click(QStringLiteral("partTab_key4"))
        || !user.waitUntil([&] { return user.shows(QStringLiteral("descriptionField")); }, QStringLiteral("no description field"))
        || !holderWrites(user)
        || !user.click(QStringLiteral("alertButton_完成编辑"))
        || !user.waitUntil([&] { return agents.keyboardHolder() == KeyboardHolder::agentDaemon && !agents.isKeyboardLent(); },
                           QStringLiteral("the daemon never took the keyboard back: the holder reads ") + agents.keyboardHolderText(), 60s))
        return;
    user.step(QStringLiteral("the daemon holds the keyboard; the other copy may come"));
    const QString ready = qEnvironmentVariable("QIVLET_JOURNEY_OTHER_READY");
    // The other copy makes this file once it has checked its texts. An edit saved earlier would
    // change that copy's status line while it is still comparing it.
    if (!user.waitUntil([&] { return QFile::exists(ready); }, QStringLiteral("the other copy never came up"), 300s))
        return;
    user.step(QStringLiteral("key 4's description \"A4\" is kept, the keyboard left to the daemon"));
    if (!user.typeInto(QStringLiteral("descriptionField"), QStringLiteral("A4")))
        return;
    user.waitUntil([] { return storedDescription(QivletKeyRole::submit) == QStringLiteral("A4"); }, QStringLiteral("the change is not kept"));
    // Checked after the description is known to be stored: any earlier, the edit might not have
    // taken effect yet, and the daemon would still hold the keyboard whatever the edit does.
    user.check(agents.keyboardHolder() == KeyboardHolder::agentDaemon,
               QStringLiteral("the edit took the keyboard: the holder reads ") + agents.keyboardHolderText());
    user.step(QStringLiteral("the other copy looks and quits"));
    const QString otherDone = qEnvironmentVariable("QIVLET_JOURNEY_OTHER_DONE");
    // This copy stays up until the other has finished, because the other's last check expects the
    // sentence that names this copy as the one editing.
    user.waitUntil([&] { return QFile::exists(otherDone); }, QStringLiteral("the other copy never quit"), 300s);
}

void Journeys::secondCopyAfterAHandBack(JourneyUser& user)
{
    const AgentManager& agents = AgentManager::shared();
    KeyboardClaim::Holder holder;
    holder.display = qEnvironmentVariable("QIVLET_JOURNEY_HOLDER_DISPLAY");
    // Two holders are in play: the claim to edit lies with the other copy, the connection with the
    // daemon. The second argument makes the sentence name both, and the wait below asks for both
    // as well.
    const QString says = BluetoothHandOverTexts::anotherCopyHolds(holder, KeyboardHolder::agentDaemon);
    user.step(QStringLiteral("the daemon holds the keyboard, and this copy says so"));
    if (!user.item(QStringLiteral("studioInspectorPane"))
        || !user.waitUntil([&] { return agents.keyboardClaimNotOurs() && agents.keyboardHolder() == KeyboardHolder::agentDaemon; },
                           QStringLiteral("the holder reads %1").arg(agents.keyboardHolderText()), 60s))
        return;
    user.check(agents.keyboardProblem() == says, QStringLiteral("the agent manager says \"%1\"").arg(agents.keyboardProblem()));
    user.waitUntil([&] { return user.textOf(QStringLiteral("keyboardProblem")) == says; },
                   QStringLiteral("the write bar says \"%1\"").arg(user.textOf(QStringLiteral("keyboardProblem"))));
    user.waitUntil([&] { return holderStudioText(user, "syncStatusMessage") == says; },
                   QStringLiteral("the status line says \"%1\"").arg(holderStudioText(user, "syncStatusMessage")));
    holderWriteIsRefused(user);
    // The card and the canvas both have an item called "deviceName", so the lookups are limited to
    // the one meant; a search through the whole window would give the first it finds.
    QQuickItem* card = user.item(QStringLiteral("deviceCard"));
    user.check(user.textOf(QStringLiteral("connectionText"), card) == QStringLiteral("Agent 已连接"),
               QStringLiteral("the keyboard card says \"%1\"").arg(user.textOf(QStringLiteral("connectionText"), card)));
    // The island's text is read from a model of the journey's own, fed with the state of the
    // application's bridge, so that no island window has to be found for it.
    NimboBarMagneticBaseStatusModel strip;
    strip.setState(&user.app().nimboBarBridge().state());
    user.check(strip.linkText() == QStringLiteral("Via Agent"), QStringLiteral("the island's strip says \"%1\"").arg(strip.linkText()));

    user.step(QStringLiteral("the keyboard is named as the other copy last read it"));
    const QString name = QStringLiteral("Qivlet Keyboard");
    user.check(user.textOf(QStringLiteral("deviceName"), card) == name,
               QStringLiteral("the keyboard card names \"%1\"").arg(user.textOf(QStringLiteral("deviceName"), card)));
    QQuickItem* canvas = user.item(QStringLiteral("studioCanvasPane"));
    user.check(user.textOf(QStringLiteral("deviceName"), canvas) == name,
               QStringLiteral("the canvas names \"%1\"").arg(user.textOf(QStringLiteral("deviceName"), canvas)));
    holderKeepAShot(user, "the copy after the hand-back");

    user.step(QStringLiteral("key 2 selected; the other copy's save of key 4 comes in and is said"));
    const QString taken = QStringLiteral("已换成另一个窗口保存的 Key 4 · Mode 1。");
    // Key 2 is selected before the other copy may save, so that the change to key 4 arrives while
    // a different key is being edited.
    if (!user.click(QStringLiteral("modeSegment_%1").arg(StudioEdits::mode)) || !user.click(QStringLiteral("partTab_key2"))
        || !user.waitUntil([&] { return user.shows(QStringLiteral("descriptionField")); }, QStringLiteral("no description field")))
        return;
    // Creating the file releases holderHandsBackThenSaves, which then types "A4". It therefore
    // comes after the checks that expect the status line to read as in `says`. The file's
    // existence is the signal; it holds nothing.
    QFile ready(qEnvironmentVariable("QIVLET_JOURNEY_OTHER_READY"));
    if (!user.check(ready.open(QIODevice::WriteOnly), QStringLiteral("the other copy cannot be told")))
        return;
    ready.close();
    if (!user.waitUntil([&] { return holderStudioText(user, "syncStatusMessage") == taken; },
                        QStringLiteral("the status line says \"%1\"").arg(holderStudioText(user, "syncStatusMessage")), 60s))
        return;
    holderKeepAShot(user, "the other copy's save", QStringLiteral("-other-save"));
    user.step(QStringLiteral("key 2's description typed here: the line about the other copy's save leaves"));
    if (!user.typeInto(QStringLiteral("descriptionField"), QStringLiteral("B2")))
        return;
    // The line about the other copy's save gives way to the sentence from before, not to an empty
    // line: the reason why this copy cannot write still holds.
    user.waitUntil([&] { return holderStudioText(user, "syncStatusMessage") == says; },
                   QStringLiteral("the status line says \"%1\"").arg(holderStudioText(user, "syncStatusMessage")));
}

void Journeys::studioAsksAStoppedDaemon(JourneyUser& user)
{
    const AgentManager& agents = AgentManager::shared();
    // The text names the deadline in whole seconds, cut down and not rounded: 2500 ms would read
    // 2. It is taken from the lease's own constant, so a new deadline needs no change here as long
    // as it ends well within the 60 seconds waited below.
    const QString timedOut = BluetoothHandOverTexts::requestTimedOut(
        int(std::chrono::duration_cast<std::chrono::seconds>(StudioKeyboardLease::kAnswerDeadline).count()));
    user.step(QStringLiteral("the studio asks the stopped daemon for the keyboard: the request times out, and says so"));
    if (!user.item(QStringLiteral("studioInspectorPane"))
        || !user.waitUntil([&] { return user.textOf(QStringLiteral("keyboardProblem")) == timedOut; },
                           QStringLiteral("the write bar says \"%1\"").arg(user.textOf(QStringLiteral("keyboardProblem"))), 60s))
        return;
    user.check(user.shows(QStringLiteral("retryKeyboardButton")), QStringLiteral("no retry is offered"));
    holderWriteIsRefused(user);
    holderKeepAShot(user, "the hand-over that timed out");

    user.step(QStringLiteral("the daemon resumes: its late answer completes the hand-over"));
    const qint64 daemon = qEnvironmentVariableIntValue("QIVLET_JOURNEY_DAEMON_PID");
    // The process id is tested before the signal, because kill() with 0 would go to this program's
    // own process group. A missing variable is so reported as a fault.
    if (!user.check(daemon > 0 && ::kill(pid_t(daemon), SIGCONT) == 0, QStringLiteral("the daemon cannot be resumed")))
        return;
    // No retry is clicked: the answer to the request that timed out has to complete the hand-over
    // by itself.
    if (!user.waitUntil([&] { return holderStudioConnected(user) && agents.isKeyboardLent(); },
                        QStringLiteral("the hand-over does not complete: ") + user.textOf(QStringLiteral("keyboardProblem")), 60s))
        return;
    user.check(!user.shows(QStringLiteral("keyboardProblem")), QStringLiteral("the write bar still says why not"));
    holderDescribeAndWrite(user, QStringLiteral("Ok8"));
}

void Journeys::devicePageOwnerBothWays(JourneyUser& user)
{
    AgentManager& agents = AgentManager::shared();
    // Picks one owner on the page and waits until the hand-over is done. The owner's text is also
    // part of the item's name, so a change of that text changes which item is clicked. False means
    // that a fault has been counted, and the rounds stop.
    const auto choose = [&](BluetoothConnectionOwner owner, KeyboardHolder holder) {
        const QString name = BluetoothConnectionOwners::text(owner);
        user.step(QStringLiteral("the device page's owner choice: ") + name);
        if (!user.click(QStringLiteral("ownerChoice_") + name))
            return false;
        // The studio's holder counts the daemon by its last status, which may be from
        // before it let go: the daemon is asked itself whether the hand-over is done.
        const bool daemonHolds = holder == KeyboardHolder::agentDaemon;
        return user.waitUntil(
            [&] {
                // The choice, the holder as the agent manager sees it and the daemon's own answer
                // have to agree at the same moment. With the studio chosen, the daemon must answer
                // that it is not connected; with the daemon chosen, that it is.
                return agents.bluetoothConnectionOwner() == owner && agents.keyboardHolder() == holder
                       && AgentManager::querySocketBLEConnected(agents.socketPath()) == daemonHolds;
            },
            QStringLiteral("after %1 the owner reads %2, the holder %3, and the daemon %4 the keyboard")
                .arg(name, agents.bluetoothConnectionOwnerText(), agents.keyboardHolderText(),
                     AgentManager::querySocketBLEConnected(agents.socketPath()) ? QStringLiteral("holds")
                                                                                : QStringLiteral("does not hold")),
            30s);
    };
    user.step(QStringLiteral("the device page from the sidebar's card"));
    if (!user.item(QStringLiteral("studioInspectorPane")) || !user.click(QStringLiteral("deviceCard")))
        return;
    // The second round starts from a keyboard that has already been handed over and back, and so
    // covers taking it again after a return.
    for (int round = 0; round < 2; ++round) {
        if (!choose(BluetoothConnectionOwner::qivletStudio, KeyboardHolder::qivletStudio)
            || !choose(BluetoothConnectionOwner::agentDaemon, KeyboardHolder::agentDaemon))
            return;
    }
}

void Journeys::refusedToolKeysAreSaid(JourneyUser& user)
{
    const QString refused = QStringLiteral("键盘的批准、拒绝键没有写进去：键盘拒绝了 Mode 1 的 Key2（状态 01）。");
    // Compared by its beginning, so that the line may go on after this sentence. The text is read
    // anew at each call, which lets the same test serve for the line's coming and, negated, for
    // its going.
    const auto saysIt = [&] { return user.textOf(QStringLiteral("statusMessage")).startsWith(refused); };
    user.step(QStringLiteral("the studio's status line says the keyboard refused the daemon's write of the tool keys"));
    if (!user.item(QStringLiteral("studioInspectorPane"))
        || !user.waitUntil(saysIt, QStringLiteral("the status line says \"%1\"").arg(user.textOf(QStringLiteral("statusMessage"))), 60s))
        return;
    holderKeepAShot(user, "the refused write of the tool keys");

    user.step(QStringLiteral("the keyboard takes commands again"));
    // The fault is cleared before the write, or the keyboard could refuse that one too. The studio
    // then has to hold the keyboard, since the write button takes no click without it.
    if (!user.check(user.keyboard({QStringLiteral("fault"), QStringLiteral("clear")}).exitCode == 0,
                    QStringLiteral("the simulated keyboard keeps its fault"))
        || !user.waitUntil([&] { return holderStudioConnected(user); }, QStringLiteral("the studio never holds the keyboard"), 60s))
        return;
    holderDescribeAndWrite(user, QStringLiteral("Ok9"));
    user.step(QStringLiteral("the write took the tool keys along: the status line moves on"));
    // The old sentence has to leave once the write is done; what replaces it is left open, so any
    // other text passes.
    user.waitUntil([&] { return !saysIt(); },
                   QStringLiteral("the status line still says \"%1\"").arg(user.textOf(QStringLiteral("statusMessage"))), 30s);
}
