import QtQuick
import QivletConfig
import QivletConfigUI

// The settings window on the agent tab's linkage section, for the README's picture
// (scripts/docs-screenshots renders it with --links).
QivletSettingsRootView {
    id: view

    width: 1180
    height: 680
    Component.onCompleted: {
        view.model.selectTab("agent")
        view.model.agentSection = "status"
    }
}
