/*
 * Walks through the onboarding from its welcome step to the studio with clicks and typed text,
 * checking what shows on the way. The helpers read the permission rows from the visible items:
 * rows become kinds, a wait compares the kinds, and the rows not granted get their buttons
 * clicked. The steps build on one another, so the journey returns where the next step cannot be
 * reached, while a wrong text is recorded and the walk goes on. It needs an onboarding not yet
 * completed and a simulated keyboard to connect to.
 */
#include "JourneyUser.h"
#include "Journeys.h"

#include "../road/RoadScene.h"

#include "foundation/LinuxWording.h"
#include "foundation/UserDefaults.h"
#include "navigation/UnifiedOnboardingStorage.h"

#include <QQuickItem>

namespace {

// The permission rows the step shows, in their order.
QList<QQuickItem*> permissionRows(JourneyUser& user)
{
    // Stays empty while the panel is not there, so a caller that waits simply looks again.
    QList<QQuickItem*> rows;
    // A named std::function because the lambda calls itself. An invisible item ends the descent,
    // so rows inside a hidden branch are left out even if they were not hidden themselves.
    const std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
        if (!item->isVisible())
            return;
        // The trailing underscore matters: a row's own "permissionRowButton" does not match and is
        // not taken for a row.
        if (item->objectName().startsWith(QLatin1String("permissionRow_")))
            rows << item;
        // A parent comes before its children and siblings follow childItems(), which gives the
        // order listsPermissions compares.
        for (QQuickItem* child : item->childItems())
            collect(child);
    };
    if (QQuickItem* panel = user.scene().find(QStringLiteral("onboardingPermissionsPanel")))
        collect(panel);
    return rows;
}

// The kinds of the visible rows, cut from their object names: "permissionRow_bluetooth" gives
// "bluetooth".
QStringList rowNames(JourneyUser& user)
{
    QStringList names;
    for (QQuickItem* row : permissionRows(user))
        names << row->objectName().mid(int(qstrlen("permissionRow_")));
    return names;
}

// The step lists these permissions, in this order.
bool listsPermissions(JourneyUser& user, const QStringList& kinds)
{
    // The whole lists are compared, so a missing, additional or swapped row keeps the wait going
    // until it times out.
    return user.waitUntil([&] { return rowNames(user) == kinds; },
                          QStringLiteral("the step lists %1 instead of %2")
                              .arg(rowNames(user).join(QLatin1Char(',')), kinds.join(QLatin1Char(','))));
}

// Each permission still missing is asked for by its row's button, as a user does; on
// a machine that cannot give it (no microphone here) the row stays, and so do its
// step's ways on.
void askForWhatIsMissing(JourneyUser& user)
{
    // The kinds are read once, before the first click. Names are kept rather than items, since
    // asking may change the rows; each one is looked up again and skipped if it has gone or been
    // granted meanwhile.
    for (const QString& kind : rowNames(user)) {
        QQuickItem* row = user.scene().find(QStringLiteral("permissionRow_") + kind);
        if (!row || row->property("granted").toBool())
            continue;
        JourneyUser::note(QStringLiteral("  asking for %1: %2").arg(kind, row->property("detail").toString()));
        // The button is searched under its row because the rows' buttons share one object name.
        if (QQuickItem* button = user.item(QStringLiteral("permissionRowButton"), row))
            user.click(button, kind + QStringLiteral("'s ") + button->property("text").toString());
    }
    // Checked after the whole round, so it also holds for a step where nothing was missing.
    user.check(user.shows(QStringLiteral("onboardingPrimaryButton")) && user.shows(QStringLiteral("onboardingSkipButton")),
               QStringLiteral("asking leaves the step without its ways on"));
}

}  // namespace

void Journeys::firstStart(JourneyUser& user)
{
    // The button keeps its object name from step to step, so its text tells which step has been
    // reached. The callers ignore the result: a wrong title counts as a failure without ending the
    // journey.
    const auto primaryReads = [&](const QString& title) {
        return user.waitUntil([&] { return user.textOf(QStringLiteral("onboardingPrimaryButton")) == title; },
                              QStringLiteral("the primary button reads \"%1\", not \"%2\"")
                                  .arg(user.textOf(QStringLiteral("onboardingPrimaryButton")), title));
    };

    user.step(QStringLiteral("the onboarding shows over the workspace, on its welcome step"));
    // Both items are waited for; without them nothing below has anything to click.
    if (!user.item(QStringLiteral("unifiedOnboardingView")) || !user.item(QStringLiteral("onboardingWelcomePanel")))
        return;
    primaryReads(QStringLiteral("开始设置"));
    user.check(!user.shows(QStringLiteral("onboardingBackButton")), QStringLiteral("the welcome step offers 上一步"));

    user.step(QStringLiteral("开始设置 leads to the permissions of the system's dialogs"));
    if (!user.click(QStringLiteral("onboardingPrimaryButton"))
        || !listsPermissions(user, {QStringLiteral("bluetooth"), QStringLiteral("microphone"), QStringLiteral("speechRecognition")}))
        return;
    primaryReads(QStringLiteral("下一步"));

    user.step(QStringLiteral("the simulated keyboard stands in for the Bluetooth adapter"));
    // Granted, the right detail and no button left have to hold at the same moment, so a row
    // caught halfway through its update does not pass.
    user.waitUntil(
        [&] {
            QQuickItem* row = user.scene().find(QStringLiteral("permissionRow_bluetooth"));
            return row && row->property("granted").toBool()
                   && row->property("detail").toString() == QStringLiteral("蓝牙可用，可以扫描并连接键盘。")
                   && !user.scene().find(QStringLiteral("permissionRowButton"), row);
        },
        QStringLiteral("the Bluetooth row does not read available"));
    askForWhatIsMissing(user);
    // Without an audio input there is no permission to reset: the row says so, no alert offers one.
    if (QQuickItem* microphone = user.scene().find(QStringLiteral("permissionRow_microphone"));
        microphone && !microphone->property("granted").toBool()) {
        // The expected text comes from the application's own wording, so a change there needs no
        // change here.
        const QString plain = LinuxWording::text(LinuxWording::Text::microphoneUnavailable);
        user.check(microphone->property("detail").toString() == plain,
                   QStringLiteral("the microphone row reads \"%1\"").arg(microphone->property("detail").toString()));
        // Looks through the message boxes answered so far for the word for microphone; one hit is
        // enough to fail.
        const QStringList told = user.messageBoxes().filter(QStringLiteral("麦克风"));
        user.check(told.isEmpty(), QStringLiteral("asking for the microphone told \"%1\"").arg(told.join(QStringLiteral(" / "))));
    }

    user.step(QStringLiteral("下一步 leads to the permissions of the system's settings"));
    if (!user.click(QStringLiteral("onboardingPrimaryButton"))
        || !listsPermissions(user, {QStringLiteral("accessibility"), QStringLiteral("inputMonitoring")}))
        return;
    // Asking may grant the last missing permission, which is why the next step first looks whether
    // the panel has already changed.
    askForWhatIsMissing(user);

    user.step(QStringLiteral("下一步 leads to trying a first input"));
    // With both granted the step may have moved on by itself.
    if (!user.shows(QStringLiteral("onboardingTryInputPanel")) && !user.click(QStringLiteral("onboardingPrimaryButton")))
        return;
    // Unlike the look above, this waits, whether the click or the step itself moved the onboarding
    // on.
    if (!user.item(QStringLiteral("onboardingTryInputPanel")))
        return;
    primaryReads(QStringLiteral("进入工作台"));
    // The box has to hold the focus before typeInto clicks it, or the click would hide that the
    // step had not set it.
    user.waitUntil(
        [&] {
            QQuickItem* field = user.scene().find(QStringLiteral("tryInputField"));
            return field && field->hasActiveFocus();
        },
        QStringLiteral("the try-input box does not hold the focus"));
    const QString typed = QStringLiteral("Hello Qivlet");
    // typeInto confirms that the key presses arrived; the text is compared separately, as a press
    // that arrives need not have become the right character.
    if (user.typeInto(QStringLiteral("tryInputField"), typed))
        user.waitUntil([&] { return user.textOf(QStringLiteral("tryInputField")) == typed; },
                       QStringLiteral("the try-input box holds \"%1\"").arg(user.textOf(QStringLiteral("tryInputField"))));

    user.step(QStringLiteral("进入工作台 ends the onboarding and the studio appears on the keyboard"));
    if (!user.click(QStringLiteral("onboardingPrimaryButton")))
        return;
    // The overlay has to be gone first: the stored values are read once, without a wait, right
    // after it.
    user.waitUntil([&] { return !user.shows(QStringLiteral("onboardingOverlay")); },
                   QStringLiteral("the onboarding stays over the workspace"));
    UserDefaults& defaults = UserDefaults::standard();
    user.check(defaults.boolValue(QLatin1String(UnifiedOnboardingStorage::completedKey)) == true,
               QStringLiteral("the onboarding is not stored as completed"));
    user.check(!defaults.contains(QLatin1String(UnifiedOnboardingStorage::currentStepKey)),
               QStringLiteral("the onboarding's step stays stored"));
    // The onboarding's end is proved by the workspace's two panes, and the studio's properties are
    // read after they show.
    if (!user.item(QStringLiteral("studioCanvasPane")) || !user.item(QStringLiteral("studioInspectorPane")))
        return;
    // May be null, so every condition below tests it first and then times out as a failure instead
    // of crashing.
    QObject* studio = user.windowObject("studio");
    user.waitUntil([&] { return studio && studio->property("isLinkConnected").toBool(); },
                   QStringLiteral("the studio does not reach the simulated keyboard"));
    // An empty keyboard gets the default pictures first.
    user.waitUntil([&] { return studio && studio->property("syncStatusMessage").toString().contains(QStringLiteral("默认动图")); },
                   QStringLiteral("the studio does not begin with the keyboard's default pictures: ")
                       + (studio ? studio->property("syncStatusMessage").toString() : QString()));

    user.step(QStringLiteral("the reject key the keyboard shipped with is put right by itself, and nothing reads unwritten"));
    // The count has to come down to 0 without a click on the write button. In the message -1
    // stands for a studio that was not found.
    user.waitUntil([&] { return studio && studio->property("dirtyCount").toInt() == 0; },
                   QStringLiteral("the studio counts %1 unwritten").arg(studio ? studio->property("dirtyCount").toInt() : -1));
}
