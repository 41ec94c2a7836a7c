import QtQuick
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// A preview page of the island tab (agent sessions, display or sound: whichever
// route the pane's model shows): its cards one under the other, each a titled card
// of rows divided by lines. Placeholder and session rows are fixed examples and take
// no clicks; the stepper and the two switches work on the stored settings through
// the model.
QivletWrappedSettingsPane {
    id: page

    // The island pane's QivletDynamicIslandSettingsPaneModel.
    property QivletDynamicIslandSettingsPaneModel paneModel: null

    objectName: "islandPreviewPage"
    title: paneModel ? paneModel.previewTitle : ""
    backAction: () => { if (page.paneModel) page.paneModel.back() }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 20

        Repeater {
            model: page.paneModel ? page.paneModel.previewCards : []

            delegate: QivletSettingsCard {
                id: card
                required property var modelData
                Layout.fillWidth: true
                sectionTitle: modelData.title

                Repeater {
                    model: card.modelData.rows

                    delegate: ColumnLayout {
                        id: entry
                        required property var modelData
                        required property int index
                        Layout.fillWidth: true
                        spacing: 0

                        QivletSettingsCardDivider {
                            visible: entry.index > 0
                        }
                        Loader {
                            Layout.fillWidth: true
                            sourceComponent: page.rows[entry.modelData.kind]
                            onLoaded: item.row = entry.modelData
                        }
                    }
                }
            }
        }
    }

    // The row of each kind; each gets its {kind, title, ...} as `row`.
    readonly property var rows: ({
        placeholder: placeholderRow,
        session: sessionRow,
        sessionCount: sessionCountRow,
        hoverSwitch: hoverSwitchRow,
        soundSwitch: soundSwitchRow
    })

    function tint(name) {
        if (name === "orange")
            return QivletSystemColors.orange
        if (name === "accentBlue")
            return QivletSettingsTheme.accentBlue
        return QivletSettingsTheme.secondaryText
    }

    Component {
        id: placeholderRow
        Item {
            property var row: ({})
            objectName: "placeholderRow"
            implicitHeight: placeholder.implicitHeight + 24

            ColumnLayout {
                id: placeholder
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 18
                anchors.rightMargin: 18
                y: 12
                spacing: 4

                RowLayout {
                    spacing: 8
                    Text {
                        text: row.title ?? ""
                        textFormat: Text.PlainText
                        font: QivletSettingsTheme.rowTitleFont
                        color: QivletSettingsTheme.primaryText
                    }
                    Rectangle {
                        implicitWidth: badge.implicitWidth + 10
                        implicitHeight: badge.implicitHeight + 4
                        radius: height / 2
                        color: QivletSettingsTheme.controlFill
                        Text {
                            id: badge
                            anchors.centerIn: parent
                            text: "占位"
                            textFormat: Text.PlainText
                            font: QivletUI.systemFont(9, Font.DemiBold)
                            color: QivletSettingsTheme.tertiaryText
                        }
                    }
                }
                Text {
                    Layout.fillWidth: true
                    text: row.detail ?? ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: QivletSettingsTheme.rowSubtitleFont
                    color: QivletSettingsTheme.secondaryText
                }
            }
        }
    }

    Component {
        id: sessionRow
        Item {
            property var row: ({})
            objectName: "sessionRow"
            implicitHeight: session.implicitHeight + 24

            RowLayout {
                id: session
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 18
                anchors.rightMargin: 18
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12

                Rectangle {
                    implicitWidth: 10
                    implicitHeight: 10
                    radius: 2
                    color: page.tint(row.tint)
                }
                Text {
                    text: row.title ?? ""
                    textFormat: Text.PlainText
                    font: QivletSettingsTheme.rowTitleFont
                    color: QivletSettingsTheme.primaryText
                }
                Item { Layout.fillWidth: true }
                Text {
                    text: row.badge ?? ""
                    textFormat: Text.PlainText
                    font: QivletUI.systemFont(11, Font.DemiBold)
                    color: QivletSettingsTheme.secondaryText
                }
            }
        }
    }

    Component {
        id: sessionCountRow
        Item {
            property var row: ({})
            objectName: "sessionCountRow"
            implicitHeight: stepperRow.implicitHeight + 24

            RowLayout {
                id: stepperRow
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 18
                anchors.rightMargin: 18
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8

                Text {
                    text: row.title ?? ""
                    textFormat: Text.PlainText
                    font: QivletSettingsTheme.rowTitleFont
                    color: QivletSettingsTheme.primaryText
                }
                Item { Layout.fillWidth: true }
                Text {
                    objectName: "sessionCountValue"
                    text: page.paneModel ? String(page.paneModel.previewSessionCount) : ""
                    textFormat: Text.PlainText
                    font: QivletUI.systemFont(14, Font.DemiBold)
                    color: QivletSettingsTheme.secondaryText
                }
                KeyBindingStepper {
                    objectName: "sessionCountStepper"
                    value: page.paneModel ? page.paneModel.previewSessionCount : 1
                    from: page.paneModel ? page.paneModel.sessionCountMin : 1
                    to: page.paneModel ? page.paneModel.sessionCountMax : 1
                    onValueModified: count => { if (page.paneModel) page.paneModel.previewSessionCount = count }
                }
            }
        }
    }

    Component {
        id: hoverSwitchRow
        QivletSettingsToggleRow {
            id: hoverSwitch
            property var row: ({})
            objectName: "hoverExpandRow"
            title: row.title ?? ""
            subtitle: row.subtitle ?? ""
            isOn: page.paneModel ? page.paneModel.hoverExpandEnabled : false
            onToggled: value => {
                if (page.paneModel)
                    page.paneModel.hoverExpandEnabled = value
                // The row wrote isOn itself: back to the stored value, which every page shares.
                hoverSwitch.isOn = Qt.binding(() => page.paneModel ? page.paneModel.hoverExpandEnabled : false)
            }
        }
    }

    Component {
        id: soundSwitchRow
        QivletSettingsToggleRow {
            id: soundSwitch
            property var row: ({})
            objectName: "soundRow"
            title: row.title ?? ""
            subtitle: row.subtitle ?? ""
            isOn: page.paneModel ? page.paneModel.soundOn : false
            onToggled: value => {
                if (page.paneModel)
                    page.paneModel.soundOn = value
                soundSwitch.isOn = Qt.binding(() => page.paneModel ? page.paneModel.soundOn : false)
            }
        }
    }
}
