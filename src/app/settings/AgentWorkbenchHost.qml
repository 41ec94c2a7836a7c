import QtQuick
import QivletConfig

// The agent tab: the agent workspace on the section the settings root keeps.
QivletAgentWorkspacePane {
    objectName: "agentWorkspace"
}
