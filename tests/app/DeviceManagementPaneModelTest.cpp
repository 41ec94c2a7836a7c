/*
 * Tests the model behind the my-devices pane without loading QML. A Pane joins the model to a
 * simulated link and a recorded agent; the tests change either side, publish, and read the texts,
 * flags and signals the model derives from both. Covered are the card's texts and the connect tip,
 * the order of steps when connecting, and the difference between going back and closing.
 */
#include "app/devices/QivletDeviceManagementPaneModel.h"

#include "RecordingAgentLinkControl.h"
#include "keyboard/SimulatedLink.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// The model is declared last and so destroyed first, while the link and the agent it was given
// still exist.
struct Pane {
    SimulatedLink sim;
    RecordingAgentLinkControl agent;
    QivletDeviceManagementPaneModel model;

    // Hands the link back, so a test can create it, attach it and keep a reference in one
    // statement.
    QivletBLEManager& attach(QivletBLEManager& link)
    {
        model.setBleManager(&link);
        model.setAgentLink(&agent);
        return link;
    }
};

}  // namespace

TEST(DeviceManagementPaneModel, CardTextsAndTheConnectTipFollowTheLink)
{
    Pane apart;
    // Set before the link is created, so that its connection attempt fails and the pane settles
    // unconnected.
    apart.sim.transport.setConnectFailure(QStringLiteral("out of range"));
    apart.attach(apart.sim.create());
    apart.sim.settle();
    EXPECT_EQ(apart.model.deviceName(), "—");
    EXPECT_EQ(apart.model.statusText(), "未连接");
    EXPECT_EQ(apart.model.batteryText(), "");
    EXPECT_TRUE(apart.model.showsHint());
    // The connect tip speaks of the hint's button: wanted only while the list shows it.
    EXPECT_TRUE(apart.model.connectTipActive());
    apart.model.setShowsDetail(true);
    EXPECT_FALSE(apart.model.connectTipActive()) << "the device page has no such button";

    // The daemon connected to the keyboard: connected as every view says it, no hint, no tip.
    apart.model.setShowsDetail(false);
    // Only the agent's report changes here; the application's own link stays unconnected. That is
    // why anyoneConnected is checked and the battery text stays empty.
    apart.agent.keyboard = KeyboardHolder::agentDaemon;
    apart.agent.publish();
    EXPECT_EQ(apart.model.statusText(), "已连接 · 由 Agent 占用");
    EXPECT_TRUE(apart.model.anyoneConnected());
    EXPECT_FALSE(apart.model.showsHint());
    EXPECT_FALSE(apart.model.connectTipActive()) << "the daemon holds it: nothing to connect";
    EXPECT_EQ(apart.model.batteryText(), "") << "only the application's link hears the battery";

    Pane connected;
    connected.agent.keyboard = KeyboardHolder::qivletStudio;
    // Zero is a real reading and must show as 0%, unlike the empty text of a link without one.
    connected.sim.keyboard.setBattery(0);
    connected.attach(connected.sim.connected());
    ASSERT_TRUE(connected.model.isConnected());
    EXPECT_EQ(connected.model.deviceName(), connected.sim.link->deviceNameText());
    EXPECT_EQ(connected.model.statusText(), "已连接");
    EXPECT_EQ(connected.model.batteryText(), "电量 0%");
    EXPECT_FALSE(connected.model.showsHint());
    EXPECT_FALSE(connected.model.connectTipActive()) << "connected: no tip to connect";
}

TEST(DeviceManagementPaneModel, ConnectOpensTheDetailFirstAndIsHeldBackWhileTheAgentOwnsTheKeyboard)
{
    Pane pane;
    pane.sim.transport.setConnectFailure(QStringLiteral("out of range"));
    QivletBLEManager& link = pane.attach(pane.sim.create());
    pane.sim.settle();
    ASSERT_FALSE(link.isConnected());

    // The agent holds Bluetooth: the button is off and says why; a call changes nothing.
    pane.agent.owner = BluetoothConnectionOwner::agentDaemon;
    pane.agent.publish();
    EXPECT_FALSE(pane.model.connectEnabled());
    EXPECT_EQ(pane.model.connectHelp(), "当前由 Agent 占用蓝牙。请先在「蓝牙连接」切到 Qivlet Studio。");
    QSignalSpy edited(&pane.model, &QivletDeviceManagementPaneModel::showsDetailEdited);
    pane.model.connectKeyboard();
    EXPECT_EQ(edited.size(), 0);

    pane.agent.owner = BluetoothConnectionOwner::qivletStudio;
    pane.agent.publish();
    ASSERT_TRUE(pane.model.connectEnabled());
    EXPECT_EQ(pane.model.connectHelp(), "");
    // Latches true if the detail page is already showing when the link announces its scan. Had the
    // scan started first, that announcement would have found showsDetail still false.
    bool detailBeforeConnect = false;
    QObject::connect(&link, &QivletBLEManager::isScanningChanged, &pane.model,
                     [&] { detailBeforeConnect = detailBeforeConnect || (link.isScanning() && pane.model.showsDetail()); });
    pane.model.connectKeyboard();
    ASSERT_EQ(edited.size(), 1);
    EXPECT_TRUE(edited.at(0).at(0).toBool());
    EXPECT_TRUE(detailBeforeConnect);
    EXPECT_EQ(pane.model.connectButtonTitle(), "扫描中…");
    // Off during the scan, so a second press cannot start another one.
    EXPECT_FALSE(pane.model.connectEnabled());
}

TEST(DeviceManagementPaneModel, BackShowsTheListAndOnlyCloseLeavesThroughTheHost)
{
    Pane pane;
    pane.attach(pane.sim.create());
    QSignalSpy edited(&pane.model, &QivletDeviceManagementPaneModel::showsDetailEdited);
    QSignalSpy closed(&pane.model, &QivletDeviceManagementPaneModel::closeRequested);

    pane.model.openDetail();
    pane.model.back();
    // openDetail made the first edit and back the second, hence index 1 below.
    ASSERT_EQ(edited.size(), 2);
    EXPECT_FALSE(edited.at(1).at(0).toBool());
    pane.model.close();
    // Without setHasClose(true) the request is dropped, as there is no host to close.
    EXPECT_EQ(closed.size(), 0);

    pane.model.setHasClose(true);
    pane.model.setShowsDetail(true);
    pane.model.back();
    EXPECT_EQ(closed.size(), 0) << "a host's close does not take 返回 away from the list";
    // Three and not four: setShowsDetail(true) coming from the host is not reported as an edit,
    // only openDetail and the two calls of back are.
    ASSERT_EQ(edited.size(), 3);
    EXPECT_FALSE(edited.at(2).at(0).toBool());
    EXPECT_FALSE(pane.model.showsDetail());
    pane.model.close();
    EXPECT_EQ(closed.size(), 1);
}
