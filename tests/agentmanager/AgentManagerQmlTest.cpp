/*
 * Loads a QML view against the linked-in plugin and fails on any warning, which covers both broken
 * bindings and the start values that the view checks itself.
 */
#include "agentmanager/AgentManager.h"
#include "support/QmlLoadCheck.h"
#include "support/TempHome.h"

#include <QFile>
#include <QUrl>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// A statically linked QML plugin needs this reference, or the linker may drop it and the import in
// the view fails.
Q_IMPORT_QML_PLUGIN(QivletAgentManagerPlugin)

TEST(AgentManagerQml, ViewsBindToTheSingletonAndTheLoader)
{
    TempHome home;
    // Nothing listens at this path, so the view's `ready` does not depend on a daemon running on
    // the machine.
    qputenv("QIVLET_AGENT_SOCKET", QFile::encodeName(home.file("qivlet.sock")));
    home.write(".kimi/config.toml", "default_yolo = false\n");
    home.write("view/Use.qml", R"qml(
import QtQml
import QivletAgentManager

QtObject {
    property bool ready: !AgentManager.isRunning && !AgentManager.isAgentBLEConnected
                         && !AgentManager.hooksInstalled && !AgentManager.hasAgentUserAlert
    property string owner: AgentManager.bluetoothConnectionOwner
    property string agent: AgentManager.agentBinaryPath
    property AgentDiagnosticsLoader loader: AgentDiagnosticsLoader { source: "kimiConfig" }
    Component.onCompleted: {
        if (!ready || owner !== "agentDaemon" || !agent.endsWith("/qivletconfig-agent"))
            console.warn("unexpected agent manager state", ready, owner, agent)
        AgentManager.refresh()
        loader.reload()
    }
}
)qml");
    // The view reports a wrong state through console.warn, so the empty list also proves its
    // onCompleted check.
    EXPECT_EQ(QmlLoadCheck::warnings(QUrl::fromLocalFile(home.file("view/Use.qml"))), QStringList());
    EXPECT_EQ(AgentManager::shared().bluetoothConnectionOwner(), BluetoothConnectionOwner::agentDaemon);
    qunsetenv("QIVLET_AGENT_SOCKET");
}
