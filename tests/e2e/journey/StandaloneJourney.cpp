/*
 * Opens and closes the sheets of the studio when it runs in a window of its own. The journey first
 * confirms that the studio is there and not embedded, then passes a description of each sheet to
 * one helper, which compares the popup on screen with the studio's own flag. The animation preview
 * comes last because it needs a picture chosen for the display first.
 */
#include "DisplayPicture.h"
#include "JourneyUser.h"
#include "Journeys.h"

#include "../road/RoadScene.h"

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// A sheet of the studio: the clicks that open it, its popup, what it shows, the
// button that closes it and the studio's flag that holds it open.
struct Sheet {
    const char* what;
    // Clicked in order; a sheet behind the more menu needs two entries, the menu button and then
    // its item, while one on the status bar needs one.
    QStringList route;
    const char* popup;
    const char* content;
    const char* close;
    // Names a boolean property of the studio, read at run time; it must follow the popup both when
    // opening and when closing.
    const char* flag;
};

// Expects the studio object to exist, which standaloneSheets checks before its first call. Nothing
// is returned, so after an early return here the caller still goes on to its next sheet.
void openAndClose(JourneyUser& user, const Sheet& sheet)
{
    QObject* studio = user.windowObject("studio");
    user.step(QString::fromUtf8(sheet.what));
    for (const QString& control : sheet.route)
        if (!user.click(control))
            return;
    const QString popup = QLatin1String(sheet.popup);
    // The popup and the flag must both be on before the content is looked for, and the close
    // button is clicked only once that content is found.
    if (!user.waitUntil([&] { return user.popupShows(popup) && studio->property(sheet.flag).toBool(); }, popup + QStringLiteral(" does not open"))
        || !user.item(QLatin1String(sheet.content)) || !user.click(QLatin1String(sheet.close)))
        return;
    // Waiting for both to clear keeps a sheet that is still closing from being in the way of the
    // next one's clicks.
    user.waitUntil([&] { return !user.popupShows(popup) && !studio->property(sheet.flag).toBool(); },
                   QStringLiteral("%1 stays open on %2").arg(popup, QLatin1String(sheet.close)));
}

}  // namespace

void Journeys::standaloneSheets(JourneyUser& user)
{
    user.step(QStringLiteral("the studio in a window of its own"));
    QObject* studio = user.windowObject("studio");
    if (!user.check(studio && !studio->property("isEmbedded").toBool(), QStringLiteral("the window holds no standalone studio"))
        || !user.item(QStringLiteral("studioTopBar")))
        return;
    user.check(user.scene().window().title() == QStringLiteral("Qivlet Studio"),
               QStringLiteral("the window is titled \"%1\"").arg(user.scene().window().title()));

    const QString more = QStringLiteral("moreButton");
    openAndClose(user, {"the device information from the more menu", {more, QStringLiteral("moreMenu_deviceInfo")}, "deviceInfoSheet", "deviceInfoPage",
                        "deviceInfoCloseButton", "showsDeviceInfo"});
    openAndClose(user, {"the account from the more menu", {more, QStringLiteral("moreMenu_cloudAccount")}, "cloudAccountSheet", "cloudAccountPage",
                        "cloudAccountCloseButton", "showsCloudAccount"});
    openAndClose(user, {"the diagnostics from the status bar", {QStringLiteral("statusButton_diagnostics")}, "diagnosticsSheet", "relayGroup",
                        "diagnosticsCloseButton", "showsDiagnostics"});
    openAndClose(user, {"the help centre from the status bar", {QStringLiteral("statusButton_helpCenter")}, "helpCenterSheet", "helpPage",
                        "helpCenterDoneButton", "showsHelpCenter"});

    user.step(QStringLiteral("a picture chosen for the display"));
    if (!user.click(QStringLiteral("partTab_oledDisplay"))
        || !user.chooseFile(QStringLiteral("oledChooseButton"), QDir::home().filePath(QLatin1String(DisplayPicture::file))))
        return;
    // The button can be present before it is usable, so the journey waits for it to become enabled
    // after the picture is chosen; its click is the whole route of the last sheet.
    QQuickItem* preview = user.item(QStringLiteral("oledPreviewButton"));
    if (!preview || !user.waitUntil([&] { return preview->isEnabled(); }, QStringLiteral("预览动图 stays disabled with the picture chosen")))
        return;
    openAndClose(user, {"the animation preview of the picture", {QStringLiteral("oledPreviewButton")}, "oledPreviewSheet", "oledPreviewPicture",
                        "oledPreviewCloseButton", "showsOLEDPlaybackPreview"});
}
