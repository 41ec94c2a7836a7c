/*
 * Takes the studio through edits and writes to a simulated keyboard that accepts them, refuses
 * them or stays silent. The helpers select a key, carry a write to its end and compare the alert;
 * the journeys chain them, acting through the window and reading the outcome from the texts on
 * show and from the studio object's properties. Some journeys continue others: studioWriteFails
 * leaves unwritten changes for studioWriteAfterRestart, and studioReopen expects what studioEdit
 * wrote, so both sides take their values from StudioEdits.h. Faults set on the keyboard outlast
 * the step that sets them and have to be cleared before a write can succeed.
 */
#include "JourneyUser.h"
#include "Journeys.h"
#include "StudioEdits.h"

#include "../road/RoadInput.h"
#include "../road/RoadIsland.h"
#include "../road/RoadScene.h"

#include "keyboard/QivletCommand.h"

#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <X11/keysym.h>

#include <algorithm>
#include <csignal>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// Reads the property by name at run time. A misspelt name gives an empty string just as a missing
// studio does, with no error at build time.
QString studioText(JourneyUser& user, const char* property)
{
    QObject* studio = user.windowObject("studio");
    return studio ? studio->property(property).toString() : QString();
}

// The studio on the keyboard, a key of the first mode (key 2 unless told) selected in the inspector.
bool selectTheKey(JourneyUser& user, const char* keyPart = StudioEdits::keyPart)
{
    QObject* studio = user.windowObject("studio");
    // A missing studio fails this wait. The journeys call this helper before they use their own
    // studio pointer, which is why they do not test it again.
    if (!user.item(QStringLiteral("studioInspectorPane"))
        || !user.waitUntil([&] { return studio && studio->property("isLinkConnected").toBool(); },
                           QStringLiteral("the studio does not reach the simulated keyboard")))
        return false;
    const QString key = QLatin1String(keyPart);
    // The mode comes before the part, so that the tab clicked belongs to that mode. With the
    // defaults the names are "modeSegment_0" and "partTab_key2". The last wait asks for both the
    // model's selection and the visible field, because a click returns before the inspector has
    // necessarily changed.
    return user.click(QStringLiteral("modeSegment_%1").arg(StudioEdits::mode))
           && user.click(QStringLiteral("partTab_") + key)
           && user.waitUntil([&] { return studio->property("selectedPart").toString() == key && user.shows(QStringLiteral("descriptionField")); },
                             QStringLiteral("the inspector does not show %1 but %2").arg(key, studioText(user, "selectedPart")));
}

QString pickerText(JourneyUser& user, const QString& picker)
{
    QQuickItem* at = user.scene().find(picker);
    // The text is looked up inside the given picker, since the light bar's pickers share that
    // inner name. A picker not found gives an empty string, so a polling wait simply looks again.
    return at ? user.textOf(QStringLiteral("pickerText"), at) : QString();
}

bool nothingIsDirty(JourneyUser& user)
{
    QObject* studio = user.windowObject("studio");
    // The model's count and the dot on show must agree: either one alone could lag behind the
    // other.
    return user.waitUntil([&] { return studio->property("dirtyCount").toInt() == 0 && !user.shows(QStringLiteral("dirtyDot")); },
                          QStringLiteral("parts stay changed: %1").arg(studio->property("dirtyParts").toStringList().join(QLatin1Char(','))));
}

// The first mode's key 1 and display changed and not written: both marked, counted.
bool unwrittenEditsShow(JourneyUser& user)
{
    QObject* studio = user.windowObject("studio");
    // The lists are compared in order, so the display has to come before key 1.
    const QStringList parts{QStringLiteral("oledDisplay"), QLatin1String(UnwrittenEdits::keyPart)};
    return user.waitUntil(
        [&] {
            return studio->property("dirtyParts").toStringList() == parts && studio->property("dirtyCount").toInt() == 2
                   && user.shows(QStringLiteral("dirtyDot"));
        },
        QStringLiteral("the changed parts are %1, %2 counted")
            .arg(studio->property("dirtyParts").toStringList().join(QLatin1Char(',')), studio->property("dirtyCount").toString()));
}

// Success here means only that the write came to an end, well or badly; the caller judges the
// message. An alert still open from an earlier write could satisfy the wait at once, so it has to
// be closed first.
bool writeEnds(JourneyUser& user)
{
    QObject* studio = user.windowObject("studio");
    return user.click(QStringLiteral("writeButton"))
           && user.waitUntil([&] { return !studio->property("isSyncing").toBool() && studio->property("showsWriteResultAlert").toBool(); },
                             QStringLiteral("the write does not end: ") + studioText(user, "syncStatusMessage"), 90s);
}

// The write of the changed configuration, its end awaited: the result alert's message.
QString writeAndAwaitTheResult(JourneyUser& user)
{
    // Gives an empty string when the write never ended, which writeResultIs then reports as a
    // mismatch.
    return writeEnds(user) ? studioText(user, "writeResultAlertMessage") : QString();
}

// How the alert of a write that timed out begins (what to do next follows it).
const QString kWriteTimedOut = QStringLiteral("写入键盘失败：等待设备响应超时: 0x73");
// The whole message of a successful write, with nothing expected after it.
const QString kWritten = QStringLiteral("配置已成功写入键盘，并收到固件确认。");

// The keyboard answers no command from now on, or again.
void keyboardAnswers(JourneyUser& user, bool answers)
{
    // The fault stays in force until it is cleared, so a write meant to succeed needs a call with
    // true before it.
    const QStringList fault = answers ? QStringList{QStringLiteral("fault"), QStringLiteral("clear")}
                                      : QStringList{QStringLiteral("fault"), QStringLiteral("drop"), QStringLiteral("all")};
    user.check(user.keyboard(fault).exitCode == 0, QStringLiteral("the simulated keyboard does not take the fault"));
}

bool writeResultIs(JourneyUser& user, const QString& message, const QString& expected)
{
    // Compares the beginning only, so that kWriteTimedOut matches an alert that goes on with
    // advice.
    return user.check(message.startsWith(expected), QStringLiteral("the write's alert says \"%1\"").arg(message));
}

// The studio on key 2, its description typed over and written while the keyboard answers
// no command: the write fails and says why, and the keyboard answers again.
bool aWriteTheKeyboardDoesNotAnswer(JourneyUser& user, const QString& description)
{
    user.step(QStringLiteral("a write the keyboard does not answer fails and says so"));
    if (!selectTheKey(user))
        return false;
    // Set after the key is selected, because selectTheKey first waits for a working link to the
    // keyboard.
    keyboardAnswers(user, false);
    if (!user.typeInto(QStringLiteral("descriptionField"), description))
        return false;
    // The result is kept rather than returned at once, so that the keyboard answers again whether
    // or not the alert was the expected one. The alert itself stays open, and the caller chooses
    // its button.
    const bool failed = writeResultIs(user, writeAndAwaitTheResult(user), kWriteTimedOut);
    keyboardAnswers(user, true);
    return failed;
}

// The program started on another desktop of the same account (another display and home,
// the same runtime folder), as on a machine whose users share one account: it runs as that
// desktop's copy and leaves the user's alone. Ended when it goes.
class AnotherDesktopsCopy {
public:
    // Returns once the copy is running, has ended, or 90 seconds have passed. A failure is
    // reported to the user object and the instance still exists, so the destructor copes with a
    // process that is not running.
    explicit AnotherDesktopsCopy(JourneyUser& user)
    {
        user.step(QStringLiteral("the program starts on another desktop"));
        // Starts from the journey's own environment, so whatever is not replaced below, the
        // runtime folder included, is shared with the user's copy.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":4242"));
        // The offscreen platform opens no X display, so none has to exist under the name given
        // above.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Sockets in the copy's own home keep it away from the keyboard and the agent that the
        // user's copy talks to.
        env.insert(QStringLiteral("QIVLET_KEYBOARD"), QStringLiteral("simulator:") + m_home.filePath(QStringLiteral("kb.sock")));
        env.insert(QStringLiteral("QIVLET_AGENT_SOCKET"), m_home.filePath(QStringLiteral("agent.sock")));
        // Added after the options already set, which stay in force; a colon separates them. It
        // turns off the leak report when the copy exits.
        env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
        m_copy.setProcessEnvironment(env);
        // Both output channels go into one stream, because readAll() below reads a single channel
        // and the awaited text may come on either.
        m_copy.setProcessChannelMode(QProcess::MergedChannels);
        m_copy.start(QCoreApplication::applicationDirPath() + QStringLiteral("/QivletConfig"), {});
        // Its launch has passed the one-copy check once it applies the keyboard's owner.
        user.waitUntil(
            [&] {
                // Output is gathered over the polls, since the awaited text may arrive split
                // between two reads. A process that has ended stops the wait too, and the check
                // after it tells the two cases apart.
                m_log += m_copy.readAll();
                return m_log.contains("lab.morvu.qivletconfig.AgentManager") || m_copy.state() == QProcess::NotRunning;
            },
            QStringLiteral("the copy on another desktop does not start"), 90s);
        user.check(m_copy.state() == QProcess::Running,
                   QStringLiteral("the copy on another desktop ended: ") + QString::fromUtf8(m_log.right(2000)));
    }
    ~AnotherDesktopsCopy()
    {
        if (m_copy.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(m_copy.processId()), SIGTERM);
        // SIGTERM lets the copy shut down by itself. Only after 60 seconds is it killed, and then
        // waited for so that it does not outlive this object.
        if (!RoadScene::waitFor([&] { return m_copy.state() == QProcess::NotRunning; }, 60s)) {
            m_copy.kill();
            m_copy.waitForFinished();
        }
    }

private:
    // Declared before the process and so destroyed after it: the folder is still there while the
    // copy ends.
    QTemporaryDir m_home;
    QProcess m_copy;
    QByteArray m_log;
};

// The main window closed with its × (as a window manager's close button asks) and opened
// again from the island's gear.
bool closeAndReopenFromTheIsland(JourneyUser& user)
{
    user.step(QStringLiteral("the main window closed with its ×: the program stays in the island"));
    // The reference is used again after the close, which relies on the window being hidden and not
    // destroyed.
    QQuickWindow& window = user.scene().window();
    // Taken while the window still shows, for use with the island once it has gone.
    const QPoint rest = user.scene().restPoint();
    user.input().closeWindow(window.winId());
    if (!user.waitUntil([&] { return !window.isVisible(); }, QStringLiteral("the main window stays open on its ×"))
        || !user.check(RoadIsland::notch() != nullptr, QStringLiteral("the island went with the main window")))
        return false;

    user.step(QStringLiteral("the island's gear opens the main window again"));
    RoadIsland island(user.scene(), user.input());
    // An empty fault means success. The gear is clicked only if the island has expanded, and the
    // first fault is the one reported.
    QString fault = island.expand(rest);
    if (fault.isEmpty())
        fault = island.click(QStringLiteral("islandMenuButton_1"));
    if (!user.check(fault.isEmpty(), fault)
        || !user.waitUntil([&] { return window.isVisible() && window.isExposed(); },
                           QStringLiteral("the island's gear does not open the main window again")))
        return false;
    // Moves the window only if it is too high: one at y 20 goes to 80, one at 200 stays.
    window.setY(std::max(window.y(), 80));
    user.scene().activate();
    // The rest point is asked for again, because the window may have moved since the first one was
    // taken.
    user.input().moveTo(user.scene().restPoint());
    return true;
}

}  // namespace

// Makes two edits, has their write refused and then kills its own process. A run without faults
// therefore ends by SIGKILL, and a normal return means that something failed.
void Journeys::studioWriteFails(JourneyUser& user)
{
    user.step(QStringLiteral("key 1 of the first mode gets a description"));
    const QString description = QLatin1String(UnwrittenEdits::description);
    if (!selectTheKey(user, UnwrittenEdits::keyPart) || !user.typeInto(QStringLiteral("descriptionField"), description))
        return;
    user.waitUntil([&] { return user.textOf(QStringLiteral("descriptionField")) == description; },
                   QStringLiteral("the description reads \"%1\"").arg(user.textOf(QStringLiteral("descriptionField"))));

    user.step(QStringLiteral("the display one frame a second faster"));
    // The value on show after one step up from 12, so the title must read "播放速度 13 FPS".
    const QString speed = QStringLiteral("播放速度 %1 FPS").arg(UnwrittenEdits::framesPerSecond);
    // The display's tab has to be open before its stepper can be found. "stepUp" is then looked
    // for inside this stepper.
    QQuickItem* stepper = user.click(QStringLiteral("partTab_oledDisplay")) ? user.item(QStringLiteral("oledSpeedStepper")) : nullptr;
    if (!stepper || !user.click(QStringLiteral("stepUp"), stepper))
        return;
    user.waitUntil([&] { return user.textOf(QStringLiteral("oledSpeedTitle")) == speed; },
                   QStringLiteral("the speed reads \"%1\"").arg(user.textOf(QStringLiteral("oledSpeedTitle"))));
    // Checked before the write too, so that marks missing afterwards can be put down to the write.
    unwrittenEditsShow(user);

    user.step(QStringLiteral("写入键盘 fails on a keyboard that refuses the picture; the changes stay marked"));
    // Set only once the edits are in place, and not cleared here. studioWriteAfterRestart expects
    // a full write, so it needs a keyboard without this fault.
    if (!user.check(user.keyboard({QStringLiteral("fault"), QStringLiteral("reject"), QStringLiteral("80")}).exitCode == 0,
                    QStringLiteral("the keyboard takes no fault"))
        || !writeEnds(user))
        return;
    // Only the beginning is fixed; the reason that follows may vary.
    user.check(studioText(user, "writeResultAlertMessage").startsWith(QStringLiteral("写入键盘失败：")),
               QStringLiteral("the write's alert says \"%1\"").arg(studioText(user, "writeResultAlertMessage")));
    // A refused write must not count the changes as written.
    unwrittenEditsShow(user);

    // Killed as it stands, with no chance to save anything more.
    if (user.faults() == 0) {
        // Said before the signal, because SIGKILL cannot be caught and no destructor or later
        // output runs. Whatever the next start finds was stored before this point.
        JourneyUser::note(QStringLiteral("the application is killed"));
        ::kill(::getpid(), SIGKILL);
    }
}

// Needs the settings left behind by studioWriteFails.
void Journeys::studioWriteAfterRestart(JourneyUser& user)
{
    user.step(QStringLiteral("the studio opens with the unwritten changes marked and counted"));
    if (!selectTheKey(user, UnwrittenEdits::keyPart))
        return;
    const QString description = QLatin1String(UnwrittenEdits::description);
    user.waitUntil([&] { return user.textOf(QStringLiteral("descriptionField")) == description; },
                   QStringLiteral("the description reads \"%1\"").arg(user.textOf(QStringLiteral("descriptionField"))));
    // Without the marks the write would prove nothing about changes that survived the restart.
    if (!unwrittenEditsShow(user))
        return;

    user.step(QStringLiteral("写入键盘 writes them"));
    if (!writeEnds(user))
        return;
    // This status text stands for a write whose commands were all confirmed, so a partial write
    // fails here.
    user.check(studioText(user, "syncStatusMessage") == QStringLiteral("已全部写入设备并保存（所有命令已确认）。"),
               QStringLiteral("the write ends with \"%1\"").arg(studioText(user, "syncStatusMessage")));
    nothingIsDirty(user);
}

void Journeys::studioEdit(JourneyUser& user)
{
    QObject* studio = user.windowObject("studio");
    user.step(QStringLiteral("the first mode's key 2 in the inspector"));
    if (!selectTheKey(user))
        return;

    user.step(QStringLiteral("Control+K pressed into the key field"));
    // The shortcut may be sent only once the field has the focus, or the keys would go to another
    // item. The item can be used without a null test because the click has just found it.
    if (!user.click(QStringLiteral("keyCapture"))
        || !user.waitUntil([&] { return user.scene().find(QStringLiteral("keyCapture"))->hasActiveFocus(); },
                           QStringLiteral("the key field does not take the keyboard")))
        return;
    // K is pressed with the left Control key held, which the field must show as "Ctrl+K".
    user.pressKey(XK_k, {XK_Control_L});
    const QString summary = QString::fromUtf8(StudioEdits::shortcutSummary);
    user.waitUntil([&] { return user.textOf(QStringLiteral("bindingSummary")) == summary; },
                   QStringLiteral("the binding reads \"%1\"").arg(user.textOf(QStringLiteral("bindingSummary"))));

    user.step(QStringLiteral("the key's description typed over"));
    const QString description = QLatin1String(StudioEdits::description);
    if (!user.typeInto(QStringLiteral("descriptionField"), description))
        return;
    user.waitUntil([&] { return user.textOf(QStringLiteral("descriptionField")) == description; },
                   QStringLiteral("the description reads \"%1\"").arg(user.textOf(QStringLiteral("descriptionField"))));
    // Changes are counted by part: the shortcut and the description are two edits, yet key 2 is
    // listed once.
    user.check(studio->property("dirtyParts").toStringList() == QStringList{QLatin1String(StudioEdits::keyPart)},
               QStringLiteral("the changed parts are %1").arg(studio->property("dirtyParts").toStringList().join(QLatin1Char(','))));

    user.step(QStringLiteral("the light of a permission request changed on the light bar"));
    // With state 3 the name is "lightEffectPicker_3".
    const QString picker = QStringLiteral("lightEffectPicker_%1").arg(StudioEdits::lightState);
    // Decoded as UTF-8 because the name is Chinese: read as Latin-1, its four characters would
    // become twelve wrong ones, and no menu entry would match.
    const QString effect = QString::fromUtf8(StudioEdits::lightEffect);
    if (!user.click(QStringLiteral("partTab_lightBar")) || !user.click(picker) || !user.click(QStringLiteral("menuEntry_") + effect))
        return;
    user.waitUntil([&] { return pickerText(user, picker) == effect; },
                   QStringLiteral("the permission request's light reads \"%1\"").arg(pickerText(user, picker)));

    user.step(QStringLiteral("写入键盘 from key 2 writes the whole configuration"));
    // The light bar is selected at this point. Going back to key 2 shows that a write started from
    // one part also carries the changes of another.
    if (!selectTheKey(user) || !user.item(QStringLiteral("writeButton")))
        return;
    user.check(user.textOf(QStringLiteral("writeButton")) == QStringLiteral("写入键盘"),
               QStringLiteral("the write button reads \"%1\"").arg(user.textOf(QStringLiteral("writeButton"))));
    if (!user.click(QStringLiteral("writeButton")))
        return;
    user.waitUntil([&] { return !studio->property("isSyncing").toBool() && studio->property("showsWriteResultAlert").toBool(); },
                   QStringLiteral("the write does not end: ") + studioText(user, "syncStatusMessage"), 90s);
    user.check(studioText(user, "syncStatusMessage") == QStringLiteral("已全部写入设备并保存（所有命令已确认）。"),
               QStringLiteral("the write ends with \"%1\"").arg(studioText(user, "syncStatusMessage")));
    // Compared whole, unlike in writeResultIs, so that extra text in the alert is a fault here.
    user.check(studioText(user, "writeResultAlertMessage") == QStringLiteral("配置已成功写入键盘，并收到固件确认。"),
               QStringLiteral("the write's alert says \"%1\"").arg(studioText(user, "writeResultAlertMessage")));
    // 完成编辑 on a desktop with no agent installed: the keyboard stays with the
    // application, the status line says so and names what to press, no alert follows.
    user.step(QStringLiteral("完成编辑 without an agent keeps the keyboard and raises no alert"));
    if (user.click(QStringLiteral("alertButton_完成编辑"))) {
        // The property may change before the popup has gone, so both are awaited.
        user.waitUntil([&] { return !studio->property("showsWriteResultAlert").toBool() && user.scene().openPopups().isEmpty(); },
                       QStringLiteral("the write's alert stays"));
        const QString noAgent =
            QStringLiteral("未安装 Agent，键盘仍由本 App 连接。要交给 Agent，请在「Agent → 联动」里点「一键启用联动」。");
        user.waitUntil([&] { return studioText(user, "syncStatusMessage") == noAgent; },
                       QStringLiteral("the status line reads \"%1\"").arg(studioText(user, "syncStatusMessage")));
        // Looked at after the status line has settled, when an alert raised by the hand-over would
        // be showing.
        user.check(!studio->property("hasAgentUserAlert").toBool() && user.scene().openPopups().isEmpty(),
                   QStringLiteral("an alert follows 完成编辑: ") + studioText(user, "agentUserAlert"));
        user.check(studio->property("isLinkConnected").toBool(), QStringLiteral("the application let the keyboard go"));
    }
    nothingIsDirty(user);
}

// Changes nothing; it compares what the studio loads with the values studioEdit wrote.
void Journeys::studioReopen(JourneyUser& user)
{
    user.step(QStringLiteral("the studio opens on the saved configuration"));
    if (!selectTheKey(user))
        return;
    const QString summary = QString::fromUtf8(StudioEdits::shortcutSummary);
    const QString description = QLatin1String(StudioEdits::description);
    // Both texts are awaited together, since the inspector may fill its fields one after the
    // other.
    user.waitUntil(
        [&] { return user.textOf(QStringLiteral("bindingSummary")) == summary && user.textOf(QStringLiteral("descriptionField")) == description; },
        QStringLiteral("key 2 reads \"%1\", \"%2\"")
            .arg(user.textOf(QStringLiteral("bindingSummary")), user.textOf(QStringLiteral("descriptionField"))));
    nothingIsDirty(user);

    user.step(QStringLiteral("the light bar as it was written"));
    const QString picker = QStringLiteral("lightEffectPicker_%1").arg(StudioEdits::lightState);
    const QString effect = QString::fromUtf8(StudioEdits::lightEffect);
    if (!user.click(QStringLiteral("partTab_lightBar")))
        return;
    user.waitUntil([&] { return pickerText(user, picker) == effect; },
                   QStringLiteral("the permission request's light reads \"%1\"").arg(pickerText(user, picker)));
    // Asked again after another part was opened, because merely looking at a part must not mark it
    // as changed.
    nothingIsDirty(user);
}


void Journeys::writeFailsAfterReopen(JourneyUser& user)
{
    QObject* studio = user.windowObject("studio");
    // The alert is answered before the window is closed, so the reopened window starts without it.
    if (!aWriteTheKeyboardDoesNotAnswer(user, QStringLiteral("Drop")) || !user.click(QStringLiteral("alertButton_继续编辑"))
        || !closeAndReopenFromTheIsland(user))
        return;

    user.step(QStringLiteral("the keyboard drops and comes back by itself"));
    user.keyboard({QStringLiteral("disconnect")});
    // The result is not used: a drop and return between two looks may go unseen. The wait gives
    // the loss time to show, so that selectTheKey is less likely to pass on the old link.
    RoadScene::waitFor([&] { return !studio->property("isLinkConnected").toBool(); }, 5s);
    if (!selectTheKey(user))
        return;

    user.step(QStringLiteral("another change, written while the keyboard does not answer"));
    keyboardAnswers(user, false);
    // The button is clicked directly, not through writeEnds, because the other copy has to start
    // while this write is still waiting for its answer.
    if (!user.typeInto(QStringLiteral("descriptionField"), QStringLiteral("Again")) || !user.click(QStringLiteral("writeButton")))
        return;
    {
        // Lives until the closing brace, so the alert is awaited and compared while the copy runs.
        // The copy has ended by the time the keyboard answers again.
        AnotherDesktopsCopy other(user);
        user.waitUntil([&] { return !studio->property("isSyncing").toBool() && studio->property("showsWriteResultAlert").toBool(); },
                       QStringLiteral("the write does not end: ") + studioText(user, "syncStatusMessage"), 90s);
        writeResultIs(user, studioText(user, "writeResultAlertMessage"), kWriteTimedOut);
    }
    keyboardAnswers(user, true);
    user.step(QStringLiteral("继续编辑: the studio goes on"));
    if (user.click(QStringLiteral("alertButton_继续编辑")))
        user.waitUntil([&] { return !studio->property("showsWriteResultAlert").toBool(); }, QStringLiteral("the write's alert stays"));
}

void Journeys::writeFailsThenEditingEnds(JourneyUser& user)
{
    QObject* studio = user.windowObject("studio");
    if (!aWriteTheKeyboardDoesNotAnswer(user, QStringLiteral("Fail")))
        return;

    user.step(QStringLiteral("完成编辑 in the failure's alert"));
    if (!user.click(QStringLiteral("alertButton_完成编辑"))
        || !user.waitUntil([&] { return !studio->property("showsWriteResultAlert").toBool() && user.scene().openPopups().isEmpty(); },
                           QStringLiteral("the write's alert stays")))
        return;
    { AnotherDesktopsCopy other(user); }

    user.step(QStringLiteral("the change, still marked, written again reaches the keyboard"));
    // Also waits for the link, which shows that the application still reaches the keyboard after
    // 完成编辑 and after the other copy has come and gone.
    if (!selectTheKey(user))
        return;
    // Nothing is typed in between: what is written is the description left over from the failed
    // write.
    writeResultIs(user, writeAndAwaitTheResult(user), kWritten);
    if (user.click(QStringLiteral("alertButton_继续编辑")))
        nothingIsDirty(user);
}

// Unlike studioEdit, this needs an agent that takes the keyboard over when editing ends.
void Journeys::writeRefusedWhileTheAgentHolds(JourneyUser& user)
{
    QObject* studio = user.windowObject("studio");
    user.step(QStringLiteral("a change written, then 完成编辑 hands the keyboard to the agent"));
    if (!selectTheKey(user) || !user.typeInto(QStringLiteral("descriptionField"), QStringLiteral("Yes")))
        return;
    writeResultIs(user, writeAndAwaitTheResult(user), kWritten);
    // The lost link is the sign that the application has let go; until then a reconnection could
    // be its own.
    if (!user.click(QStringLiteral("alertButton_完成编辑"))
        || !user.waitUntil([&] { return !studio->property("isLinkConnected").toBool(); },
                           QStringLiteral("the application keeps the keyboard: ") + studioText(user, "syncStatusMessage")))
        return;

    user.step(QStringLiteral("the keyboard drops and the agent connects it again"));
    // Spelled as spaced capital hex to match the keyboard's list of frames: bytes 0x0a 0xff would
    // read "0A FF".
    const QByteArray statusQuery = QivletCommand::queryDeviceStatus().toHex(' ').toUpper();
    const auto queries = [&] { return user.keyboard({QStringLiteral("frames")}).standardOutput.count(statusQuery); };
    // Counted before the drop, since the list may already hold earlier queries. One more than this
    // means that the keyboard was connected again.
    const qsizetype before = queries();
    user.keyboard({QStringLiteral("disconnect")});
    user.waitUntil([&] { return queries() > before; }, QStringLiteral("the agent does not connect the keyboard again"), 30s);

    user.step(QStringLiteral("Yes4 typed into the key's description, Tab, the disabled 写入键盘 clicked"));
    if (!user.typeInto(QStringLiteral("descriptionField"), QStringLiteral("Yes4")))
        return;
    // Moves the focus out of the field, so the text has to hold without it.
    user.pressKey(XK_Tab);
    QQuickItem* write = user.item(QStringLiteral("writeButton"));
    if (!write)
        return;
    // Rules out that the application itself reconnected, in which case the button could rightly be
    // enabled.
    user.check(!studio->property("isLinkConnected").toBool(), QStringLiteral("the application took the keyboard back"));
    // Stays until the end of the journey, so the checks and the click below happen while the copy
    // runs.
    AnotherDesktopsCopy other(user);
    user.check(!write->isEnabled(), QStringLiteral("写入键盘 takes a click while the agent holds the keyboard"));
    // The click lands where the button is drawn. It must start nothing, and the text typed before
    // it must remain.
    user.clickWhereItShows(write, QStringLiteral("the disabled writeButton"));
    user.check(user.textOf(QStringLiteral("descriptionField")) == QStringLiteral("Yes4"),
               QStringLiteral("the description reads \"%1\"").arg(user.textOf(QStringLiteral("descriptionField"))));
}
