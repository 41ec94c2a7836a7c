import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfig
import QivletConfigUI

// The user centre: the section sidebar, and beside it the selected section's title
// with the close button over its page, which is built anew at each switch. The
// section belongs to the host: bind section and store what sectionEdited asks. The
// close button and Escape run closeAction.
Rectangle {
    id: pane

    // The keyboard link (QivletBLEManager) and the agent manager, for the settings page.
    property QtObject bleManager: null
    property AgentLinkControl agentLink: null
    property string section: "account"
    property var closeAction: null
    signal sectionEdited(string section)
    readonly property QivletUserCenterPaneModel model: paneModel

    focus: true
    radius: 14
    color: QivletSettingsTheme.contentBackground
    Keys.onEscapePressed: paneModel.close()

    QivletUserCenterPaneModel {
        id: paneModel
        section: pane.section
        onSectionEdited: section => pane.sectionEdited(section)
        onCloseRequested: if (typeof pane.closeAction === "function") pane.closeAction()
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        // The sidebar's colour follows the panel's rounded leading corners.
        Rectangle {
            objectName: "userCenterSidebar"
            Layout.preferredWidth: 188
            Layout.fillHeight: true
            radius: pane.radius
            color: QivletSettingsTheme.sidebarBackground

            Rectangle {
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                anchors.right: parent.right
                width: parent.width - parent.radius
                color: parent.color
            }

            ColumnLayout {
                anchors.fill: parent
                anchors.leftMargin: 10
                anchors.rightMargin: 10
                anchors.topMargin: 20
                anchors.bottomMargin: 16
                spacing: 4

                Repeater {
                    model: paneModel.primarySections
                    delegate: UserCenterSidebarRow {
                        required property var modelData
                        objectName: "sectionRow_" + modelData.section
                        entry: modelData
                        selected: paneModel.section === modelData.section
                        onClicked: paneModel.select(modelData.section)
                    }
                }
                Item {
                    objectName: "sectionGroupSeparator"
                    Layout.fillWidth: true
                    implicitHeight: 21
                    Rectangle {
                        x: 8
                        y: 10
                        width: parent.width - 16
                        height: 1
                        color: QivletSettingsTheme.divider
                    }
                }
                Repeater {
                    model: paneModel.secondarySections
                    delegate: UserCenterSidebarRow {
                        required property var modelData
                        objectName: "sectionRow_" + modelData.section
                        entry: modelData
                        selected: paneModel.section === modelData.section
                        onClicked: paneModel.select(modelData.section)
                    }
                }
                Item {
                    Layout.fillHeight: true
                }
            }
        }

        Rectangle {
            Layout.preferredWidth: 1
            Layout.fillHeight: true
            color: QivletSettingsTheme.divider
        }

        ColumnLayout {
            objectName: "userCenterContentColumn"
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 28
                Layout.rightMargin: 28
                Layout.topMargin: 22
                Layout.bottomMargin: 16
                spacing: 12

                Text {
                    objectName: "userCenterTitle"
                    Layout.fillWidth: true
                    text: paneModel.sectionTitle
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: QivletSettingsTheme.pageTitleFont
                    color: QivletSettingsTheme.primaryText
                }
                T.Button {
                    id: closeButton
                    objectName: "userCenterCloseButton"
                    text: "关闭"
                    implicitWidth: 28
                    implicitHeight: 28
                    padding: 0
                    hoverEnabled: true
                    Accessible.name: text
                    ToolTip.visible: hovered
                    ToolTip.delay: 600
                    ToolTip.text: text
                    onClicked: paneModel.close()

                    contentItem: QivletSymbol {
                        name: "xmark"
                        size: 12
                        font.weight: Font.DemiBold
                        color: QivletSettingsTheme.secondaryText
                    }
                    background: Rectangle {
                        radius: width / 2
                        color: QivletSettingsTheme.controlFill
                    }
                }
            }

            ScrollView {
                id: scroll
                objectName: "userCenterScroll"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                contentWidth: availableWidth
                ScrollBar.vertical.policy: ScrollBar.AsNeeded

                Item {
                    width: scroll.availableWidth
                    implicitHeight: pageLoader.implicitHeight + 28

                    Loader {
                        id: pageLoader
                        objectName: "userCenterPage"
                        x: 28
                        width: parent.width - 56
                        sourceComponent: {
                            switch (paneModel.section) {
                            case "account": return accountPage
                            case "settings": return settingsPage
                            case "usageData": return usageDataPage
                            case "about": return aboutPage
                            case "help": return helpPage
                            case "releaseNotes": return releaseNotesPage
                            default: return pendingPage
                            }
                        }
                    }
                }
            }
        }
    }

    Component {
        id: accountPage
        QivletUserCenterContent {
            showsHero: false
            layoutStyle: "referenceRows"
        }
    }
    Component {
        id: settingsPage
        QivletUserCenterSettingsContent {
            bleManager: pane.bleManager
            agentLink: pane.agentLink
            openAccountAction: () => paneModel.select("account")
        }
    }
    Component {
        id: usageDataPage
        QivletUserCenterUsageDataContent {}
    }
    Component {
        id: aboutPage
        QivletUserCenterAboutContent {}
    }
    // Its replay of the onboarding closes the user centre.
    Component {
        id: helpPage
        QivletUserCenterHelpContent {
            closeUserCenterAction: () => paneModel.close()
        }
    }
    Component {
        id: releaseNotesPage
        QivletUserCenterReleaseNotesContent {}
    }
    // Any other section: the header's title alone.
    Component {
        id: pendingPage
        Item {}
    }
}
