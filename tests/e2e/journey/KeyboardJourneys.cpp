/*
 * Drives two user journeys against a simulated keyboard: renaming it from the device page, and
 * finding it again under a new name with its lever being moved. Both wait for the link and the
 * lever reading, then act through clicks, typing or commands to the keyboard and compare what the
 * page, sidebar, island and keyboard report. The anonymous helpers read the two places that show
 * the device name and take a before-and-after picture of visible windows. A step that later ones
 * depend on ends the journey early when it fails; independent checks let it go on.
 */
#include "JourneyUser.h"
#include "Journeys.h"

#include "../road/RoadScene.h"

#include "app/InAppNotice.h"
#include "app/QivletConfigApp.h"
#include "app/island/NimboBarBridge.h"
#include "island/NimboBarState.h"
#include "keyboard/QivletBLEManager.h"
#include "keyboard/QivletLiveState.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QWindow>

#include <X11/keysym.h>

using namespace std::chrono_literals;

namespace {

// Being connected is not enough: the live state must also know the lever's position. Lever moves
// made after this wait are then changes from a known reading, not the first one.
bool keyboardConnected(JourneyUser& user)
{
    QivletBLEManager& link = user.app().bleManager();
    return user.waitUntil([&] { return link.isConnected() && link.liveState()->keyboardLeverKnown(); },
                          QStringLiteral("the application does not reach the simulated keyboard"), 60s);
}

// The object name deviceName is used in both the sidebar card and the page, so the lookup is bound
// to deviceCard here and to nameSlot in pageName.
QString sidebarName(JourneyUser& user)
{
    return user.textOf(QStringLiteral("deviceName"), user.scene().find(QStringLiteral("deviceCard")));
}

QString pageName(JourneyUser& user)
{
    return user.textOf(QStringLiteral("deviceName"), user.scene().find(QStringLiteral("nameSlot")));
}

// What shows on the screen beyond what showed before: each window's title.
QStringList windowsAdded(const QList<QPointer<QWindow>>& before)
{
    // A window that was hidden when the earlier list was taken counts as added once it is visible.
    // An entry whose window has since been destroyed is a null QPointer, so a new window at the
    // same address is still reported.
    QStringList added;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible() && !before.contains(window))
            added << QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(window->metaObject()->className()), window->title());
    return added;
}

QList<QPointer<QWindow>> shownWindows()
{
    // QPointer entries let this list outlive the windows in it, which windowsAdded relies on when
    // it compares later.
    QList<QPointer<QWindow>> shown;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible())
            shown << window;
    return shown;
}

}  // namespace

void Journeys::keyboardRename(JourneyUser& user)
{
    QivletBLEManager& link = user.app().bleManager();
    user.step(QStringLiteral("the device page from the sidebar's card, its name in the editor"));
    // The order matters: the card opens the page, the pencil there opens the editor, and nameField
    // exists for typing after that. The chain stops at the first part that fails.
    if (!keyboardConnected(user) || !user.click(QStringLiteral("deviceCard")) || !user.click(QStringLiteral("pencilButton"))
        || !user.item(QStringLiteral("nameField")))
        return;

    user.step(QStringLiteral("a name the agent could not find is refused as it is typed, with the reason"));
    if (!user.typeInto(QStringLiteral("nameField"), QStringLiteral("Walk Board")))
        return;
    // Reads the text afresh at each call, so the waits below see the notice change as the name is
    // typed.
    const auto notice = [&] { return user.textOf(QStringLiteral("nameNoticeText")); };
    user.waitUntil([&] { return notice().startsWith(QStringLiteral("名称需以「Qivlet」或「nimbo code」开头")); },
                   QStringLiteral("the editor says \"%1\"").arg(notice()));
    QQuickItem* save = user.item(QStringLiteral("saveNameButton"));
    if (!save)
        return;
    // The button is one way to save and Return is another, so both are tried with the refused
    // name. The editor must stay open and the link must still hold the starting name, Qivlet
    // Keyboard.
    user.check(!save->property("actionEnabled").toBool(), QStringLiteral("保存 takes the refused name"));
    user.pressKey(XK_Return);
    user.check(user.shows(QStringLiteral("nameField")) && link.deviceName() == QStringLiteral("Qivlet Keyboard"),
               QStringLiteral("Return renamed the keyboard to \"%1\"").arg(link.deviceNameText()));

    user.step(QStringLiteral("a name it can find is saved and shows everywhere at once"));
    const QString name = QStringLiteral("Qivlet Desk");
    // The click waits until the notice has gone and the button is enabled; typing alone does not
    // mean the new name has been judged yet.
    if (!user.typeInto(QStringLiteral("nameField"), name)
        || !user.waitUntil([&] { return notice().isEmpty() && save->property("actionEnabled").toBool(); },
                           QStringLiteral("the editor still says \"%1\"").arg(notice()))
        || !user.click(QStringLiteral("saveNameButton")))
        return;
    NimboBarState& island = user.app().nimboBarBridge().state();
    // The three places are compared in one condition, so they must agree at the same moment. The
    // island's name is optional and an absent one never equals the new name; value_or serves the
    // message alone.
    user.waitUntil([&] { return pageName(user) == name && sidebarName(user) == name && island.deviceName() == name; },
                   QStringLiteral("the page, the sidebar and the island show \"%1\", \"%2\", \"%3\"")
                       .arg(pageName(user), sidebarName(user), island.deviceName().value_or(QString())));
    // The screens could show the name without the keyboard having it, so the last word comes from
    // the keyboard's own state output, searched for the name's UTF-8 bytes.
    user.waitUntil([&] { return user.keyboard({QStringLiteral("state")}).standardOutput.contains(name.toUtf8()); },
                   QStringLiteral("the keyboard does not take the name"));
}

void Journeys::keyboardFoundAgain(JourneyUser& user)
{
    QivletBLEManager& link = user.app().bleManager();
    // The cast gives null both for a missing object and for one of another type, so the check
    // below covers the two cases.
    auto* notice = qobject_cast<InAppNotice*>(user.windowObject("notice"));
    if (!user.check(notice != nullptr, QStringLiteral("the main window has no place for a notice")))
        return;
    // Recording starts before the connection is awaited, so a notice raised while connecting would
    // also land in this list and upset the exact comparison at the end. The list is declared
    // before the recorder and so outlives the connection that writes to it.
    QStringList notices;
    QObject recorder;  // the recording ends with the journey
    // The signal also comes when a notice goes away, hence the isShown test. A second signal for a
    // notice still showing would add its title again.
    QObject::connect(notice, &InAppNotice::changed, &recorder, [&] {
        if (notice->isShown())
            notices << notice->title();
    });

    user.step(QStringLiteral("the keyboard renamed elsewhere is connected again at the start"));
    if (!keyboardConnected(user))
        return;
    const QString name = QStringLiteral("Walk Board");
    user.waitUntil([&] { return link.deviceName() == name && sidebarName(user) == name; },
                   QStringLiteral("the keyboard shows as \"%1\"").arg(sidebarName(user)));

    // The desktop has no notification service here: the notice shows in the window and
    // the island, and nothing opens.
    user.step(QStringLiteral("the lever moved to manual: one notice, in the window and the island"));
    user.check(!notice->isShown(), QStringLiteral("the connection showed the notice \"%1\"").arg(notice->title()));
    // The windows and message boxes are counted before the lever moves, so those already open are
    // not blamed on the notices.
    const QList<QPointer<QWindow>> before = shownWindows();
    const qsizetype boxes = user.messageBoxes().size();
    const QString manual = QStringLiteral("拨杆 → 手动批准");
    if (!user.check(user.keyboard({QStringLiteral("lever"), QStringLiteral("1")}).exitCode == 0, QStringLiteral("the lever does not move")))
        return;
    NimboBarState& island = user.app().nimboBarBridge().state();
    // The notice object, the item drawn in the window and the island are separate views of one
    // event, and the wait ends when they agree.
    user.waitUntil([&] { return notice->isShown() && user.shows(QStringLiteral("inAppNotice")) && island.notice() == manual; },
                   QStringLiteral("the notice shows \"%1\", the island \"%2\"").arg(notice->title(), island.notice()));
    user.check(user.textOf(QStringLiteral("inAppNoticeTitle")) == manual,
               QStringLiteral("the window's notice reads \"%1\"").arg(user.textOf(QStringLiteral("inAppNoticeTitle"))));

    user.step(QStringLiteral("the lever moved back: its notice follows, and only the moves were told"));
    // Argument 1 brought the manual title and 0 must bring the automatic one. The wait compares
    // titles because the first notice may still be showing when the second replaces it.
    if (!user.check(user.keyboard({QStringLiteral("lever"), QStringLiteral("0")}).exitCode == 0, QStringLiteral("the lever does not move")))
        return;
    const QString automatic = QStringLiteral("拨杆 → 自动批准");
    user.waitUntil([&] { return notice->isShown() && notice->title() == automatic && island.notice() == automatic; },
                   QStringLiteral("the notice shows \"%1\"").arg(notice->title()));
    // Compares count and order as well as text: a repeated manual notice would give three entries
    // instead of two and fail.
    user.check(notices == QStringList({manual, automatic}), QStringLiteral("the notices shown: %1").arg(notices.join(QStringLiteral(", "))));
    const QStringList added = windowsAdded(before);
    user.check(added.isEmpty(), QStringLiteral("windows opened: %1").arg(added.join(QStringLiteral(", "))));
    user.check(user.messageBoxes().size() == boxes, QStringLiteral("a message box opened: %1").arg(user.messageBoxes().join(QStringLiteral(" | "))));
    // Nothing here dismisses the notice, so it has to leave both the window and the island by
    // itself.
    user.waitUntil([&] { return !notice->isShown() && island.notice().isEmpty(); }, QStringLiteral("the notice stays"));
}
