/*
 * Clicks the diagnostics sheet's settings button where no settings program opens, and checks that
 * a note appears in its place, names the microphone and can be brought into view.
 */
#include "RoadDiagnostics.h"

#include "RoadScene.h"
#include "RoadWalker.h"

#include <QQuickItem>

#include <chrono>

namespace RoadDiagnostics {

using namespace std::chrono_literals;

void settingsWithoutAProgram(RoadWalker& road)
{
    RoadScene& scene = road.scene();
    QQuickItem* button = nullptr;
    // The assignment inside the condition keeps the item found, so button is not null after this
    // wait.
    if (!RoadScene::waitFor([&] { return (button = scene.find(QStringLiteral("openSystemSettingsButton"))) != nullptr; })) {
        road.fail(QStringLiteral("the diagnostics sheet shows no 「打开桌面设置」 while the microphone is missing"));
        return;
    }
    if (!road.clickAt(button)) {
        road.fail(QStringLiteral("a click on 「打开桌面设置」 did not reach the window"));
        return;
    }
    // Each settings program tried answers first; the note shows once the last has.
    QQuickItem* note = nullptr;
    if (!RoadScene::waitFor([&] { return (note = scene.find(QStringLiteral("nativeSettingsNote"))) != nullptr; }, 20s)) {
        road.fail(QStringLiteral("「打开桌面设置」 opened no settings and says nothing of it"));
        return;
    }
    // A wrong text does not end the steps: whether the note can be reached is still checked.
    if (!note->property("text").toString().contains(QStringLiteral("麦克风")))
        road.fail(QStringLiteral("the note after 「打开桌面设置」 does not say where the missing microphone is set: ")
                  + note->property("text").toString());
    if (!scene.bringIntoView(note))
        road.fail(QStringLiteral("the note after 「打开桌面设置」 cannot be brought into view: ") + scene.whyUnreachable(note));
    // Bringing the note into view can move the sheet, so the steps end only after it has settled.
    scene.comesToRest(note);
}

}  // namespace RoadDiagnostics
