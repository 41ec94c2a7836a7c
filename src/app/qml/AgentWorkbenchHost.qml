import QtQuick

// The agent tab: hosts the agent workspace pane on the section the settings root keeps.
EmptySettingsPane {
    // The selected agent section ("assistant", "status", "general"), owned by the root.
    property string section
    title: "Agent"
}
