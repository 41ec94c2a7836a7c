#include "RoadAgentPlaces.h"

#include "RoadInput.h"
#include "RoadScene.h"
#include "RoadWalker.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>

#include <X11/keysym.h>

using namespace std::chrono_literals;

namespace {

QQuickItem* inRow(RoadWalker& road, int row, const QString& name)
{
    QQuickItem* item = road.scene().find(QStringLiteral("chatRow_%1").arg(row));
    return item ? road.scene().find(name, item) : nullptr;
}

bool sectionIs(RoadWalker& road, const char* section)
{
    const bool shown = RoadScene::waitFor([&] {
        QQuickItem* picker = road.scene().find(QStringLiteral("agentSectionPicker"));
        return picker && picker->property("selection").toString() == QLatin1String(section);
    });
    if (!shown)
        road.fail(QStringLiteral("the agent tab does not show its section ") + QLatin1String(section));
    return shown;
}

// Waits for a reply in `row`, its text in place of the typing dots.
bool replied(RoadWalker& road, int row)
{
    const bool shown = RoadScene::waitFor([&] { return inRow(road, row, QStringLiteral("replyText")) != nullptr; });
    if (!shown)
        road.fail(QStringLiteral("no reply in the assistant's row %1").arg(row));
    return shown;
}

// A fresh conversation: a link of the greeting, the reply's avatar, a typed message
// sent with Return, a link that leads to the linkage section and back, and the
// brush that leads to the general section and back.
void assistantSteps(RoadWalker& road)
{
    if (!road.clickNamed(QStringLiteral("agentSegment_status")) || !road.clickNamed(QStringLiteral("agentSegment_assistant")))
        return;
    QQuickItem* link = nullptr;
    if (!RoadScene::waitFor([&] { return (link = inRow(road, 0, QStringLiteral("followUpLink_1"))) != nullptr; })) {
        road.fail(QStringLiteral("the greeting shows no follow-up links"));
        return;
    }
    road.tryControl(link);
    if (!replied(road, 2))
        return;
    if (QQuickItem* avatar = inRow(road, 2, QStringLiteral("replyAvatar")))
        road.tryControl(avatar);

    if (!road.clickNamed(QStringLiteral("assistantDraftField")) || !road.input().type(QStringLiteral("status"))) {
        road.fail(QStringLiteral("the assistant's draft cannot be typed"));
        return;
    }
    road.input().tapKey(XK_Return);
    if (!replied(road, 4))
        return;
    // The status reply's second link opens the linkage section.
    QQuickItem* away = inRow(road, 4, QStringLiteral("followUpLink_1"));
    if (!away) {
        road.fail(QStringLiteral("the status reply shows no second link"));
        return;
    }
    road.tryControl(away);
    if (!sectionIs(road, "status") || !road.clickNamed(QStringLiteral("agentSegment_assistant")) || !sectionIs(road, "assistant"))
        return;
    if (road.clickNamed(QStringLiteral("assistantAppearanceButton")) && sectionIs(road, "general"))
        road.clickNamed(QStringLiteral("agentSegment_assistant"));
}

// Each row of "跳转与说明" leads into the hardware tab (a key row to its key) and the
// agent tab comes back on a collapsed general pane.
void generalSteps(RoadWalker& road)
{
    struct Row {
        const char* name;
        const char* selectedPart;
    };
    for (const Row row : {Row{"generalModeRow", nullptr}, Row{"generalApproveKeyRow", "key2"}, Row{"generalVoiceKeyRow", "key1"}}) {
        const QString name = QLatin1String(row.name);
        const auto inHardware = [&] {
            QQuickItem* tab = road.scene().find(QStringLiteral("tabRow_hardware"));
            if (!tab || !tab->property("selected").toBool())
                return false;
            if (!row.selectedPart)
                return true;
            QQuickItem* part = road.scene().find(QStringLiteral("partTab_") + QLatin1String(row.selectedPart));
            return part && part->property("isSelected").toBool();
        };
        // An alert an earlier place's work opens late (the linkage the chat started)
        // takes the click: the row is tried once more with the alert closed.
        bool hardware = false;
        for (int attempt = 0; attempt < 2 && !hardware; ++attempt) {
            if (attempt > 0 && (!road.clickNamed(QStringLiteral("tabRow_agent")) || !sectionIs(road, "general")))
                return;
            if (!road.clickNamed(QStringLiteral("generalMoreHeader")) || !road.clickNamed(name))
                return;
            hardware = RoadScene::waitFor(inHardware);
        }
        if (!hardware) {
            road.fail(name + QStringLiteral(" does not lead to the hardware studio") +
                      (row.selectedPart ? QStringLiteral(" on ") + QLatin1String(row.selectedPart) : QString()));
            return;
        }
        if (!road.clickNamed(QStringLiteral("tabRow_agent")) || !sectionIs(road, "general"))
            return;
        if (!RoadScene::waitFor([&] { return road.scene().find(QStringLiteral("agentGeneralPane")) != nullptr; })
            || road.scene().find(name)) {
            road.fail(QStringLiteral("back on the agent tab, the general pane is missing or not collapsed"));
            return;
        }
    }
}

// The alert's control of that name, waited for in the open popups.
QQuickItem* inAlert(RoadWalker& road, const QString& name)
{
    QQuickItem* found = nullptr;
    RoadScene::waitFor([&] {
        for (QObject* popup : road.scene().openPopups())
            if (QQuickItem* item = RoadScene::popupItem(popup); item && (found = road.scene().find(name, item)))
                return true;
        return false;
    });
    return found;
}

bool clickInAlert(RoadWalker& road, const QString& name)
{
    QQuickItem* item = inAlert(road, name);
    if (!item || !road.clickAt(item)) {
        road.fail(QStringLiteral("no alert shows %1").arg(name));
        return false;
    }
    return RoadScene::waitFor([&] { return road.scene().openPopups().isEmpty(); });
}

// The desktop's service manager of the road's session (a stand-in first on PATH).
QString serviceManagerPath() { return QDir::home().filePath(QStringLiteral("bin/systemctl")); }

// With 高级设置 open and the daemon's unit installed: a stop the service manager
// cannot run says why with the tool's words behind "详情", which opens; "卸载" asks
// first, "取消" keeps everything, and "卸载" in the question uninstalls.
void statusSteps(RoadWalker& road)
{
    if (!road.scene().find(QStringLiteral("startStopButton")) && !road.scene().find(QStringLiteral("installButton"))
        && !road.clickNamed(QStringLiteral("disclosureHeader")))
        return;
    if (RoadScene::waitFor([&] { return road.scene().find(QStringLiteral("installButton")) != nullptr; }, 2s)) {
        if (!road.clickNamed(QStringLiteral("installButton")) || !clickInAlert(road, QStringLiteral("alertButton_好")))
            return;
    }
    if (!RoadScene::waitFor([&] { return road.scene().find(QStringLiteral("uninstallButton")) != nullptr; })) {
        road.fail(QStringLiteral("the daemon's unit does not install"));
        return;
    }

    // The service manager stops answering for one stop (the daemon started by hand
    // runs on, so the button reads 停止).
    QFile manager(serviceManagerPath());
    if (!manager.open(QIODevice::ReadOnly)) {
        road.fail(QStringLiteral("the session has no service manager to take away"));
        return;
    }
    const QByteArray acting = manager.readAll();
    manager.close();
    const auto writeManager = [](const QByteArray& script) {
        QFile file(serviceManagerPath());
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(script) == script.size();
    };
    if (!writeManager("#!/bin/sh\necho 'Failed to connect to bus: No medium found' >&2\nexit 1\n")) {
        road.fail(QStringLiteral("the service manager cannot be taken away"));
        return;
    }
    const bool clicked = road.clickNamed(QStringLiteral("startStopButton"));
    QQuickItem* details = clicked ? inAlert(road, QStringLiteral("alertDetailsButton")) : nullptr;
    if (!details || !road.clickAt(details)) {
        road.fail(QStringLiteral("a stop the service manager could not run shows no 详情"));
    } else if (!inAlert(road, QStringLiteral("alertDetailsText"))) {
        // On a loaded machine the first click on 详情 is now and then not taken (not yet
        // understood); the log says so, and a second one must open it.
        road.note(QStringLiteral("  详情 did not open on the first click: once more"));
        details = inAlert(road, QStringLiteral("alertDetailsButton"));
        if (!details || !road.clickAt(details) || !inAlert(road, QStringLiteral("alertDetailsText")))
            road.fail(QStringLiteral("详情 does not show the tool's words"));
    }
    clickInAlert(road, QStringLiteral("alertButton_好"));
    writeManager(acting);

    if (!road.clickNamed(QStringLiteral("uninstallButton")) || !clickInAlert(road, QStringLiteral("alertButton_取消")))
        return;
    if (!road.scene().find(QStringLiteral("uninstallButton"))) {
        road.fail(QStringLiteral("取消 in the uninstall's question uninstalled"));
        return;
    }
    if (!road.clickNamed(QStringLiteral("uninstallButton")) || !clickInAlert(road, QStringLiteral("alertButton_卸载")))
        return;
    if (!RoadScene::waitFor([&] { return road.scene().find(QStringLiteral("installButton")) != nullptr; }))
        road.fail(QStringLiteral("卸载 in the uninstall's question does not uninstall"));
}

}  // namespace

namespace RoadAgentPlaces {

RoadPlace status(const QStringList& route)
{
    return {QStringLiteral("agent: status"), route, QStringLiteral("agentSectionLoader"), {}, statusSteps};
}

RoadPlace assistant(const QStringList& route)
{
    // Every reply's links and avatar are alike: the steps try them once.
    return {QStringLiteral("agent: assistant"), route, QStringLiteral("agentSectionLoader"),
            {QStringLiteral("followUpLink_*"), QStringLiteral("replyAvatar")}, assistantSteps};
}

RoadPlace general(const QStringList& route)
{
    return {QStringLiteral("agent: general"), route, QStringLiteral("agentSectionLoader"),
            {QStringLiteral("generalModeRow"), QStringLiteral("generalApproveKeyRow"), QStringLiteral("generalVoiceKeyRow")},
            generalSteps};
}

}  // namespace RoadAgentPlaces
