import QtQuick
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// One permission of a permission step: a status dot, the title with its status
// word, the explanation (never cut off) and, with a title and an action, a button
// at the right edge.
Rectangle {
    id: row

    property string title
    property string detail
    property bool granted: false
    // The status word the step gives; empty: "已开启" or "待开启".
    property string statusWord
    // The button's title and what it does; the button shows only with both.
    property string actionTitle
    property var action: null

    implicitWidth: content.implicitWidth + 32
    implicitHeight: content.implicitHeight + 32
    radius: 8
    color: QivletSystemColors.controlBackground

    PermissionStatusRowModel {
        id: rules
        granted: row.granted
        givenWord: row.statusWord
        actionTitle: row.actionTitle
        hasAction: typeof row.action === "function"
    }

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 16
        spacing: 14

        Rectangle {
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 6
            width: 10
            height: 10
            radius: 5
            color: row.granted ? QivletSystemColors.green : QivletSystemColors.orange
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: true
            spacing: 5

            RowLayout {
                spacing: 8
                Text {
                    text: row.title
                    textFormat: Text.PlainText
                    font: QivletUI.systemFont(16, Font.DemiBold)
                    color: QivletSystemColors.label
                }
                Text {
                    text: rules.statusWord
                    textFormat: Text.PlainText
                    font: QivletUI.systemFont(12, Font.Medium)
                    color: row.granted ? QivletSystemColors.green : QivletSystemColors.orange
                }
            }
            Text {
                Layout.fillWidth: true
                text: row.detail
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: QivletUI.systemFont(13)
                color: QivletSystemColors.secondaryLabel
            }
        }

        Loader {
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 1
            active: rules.showsButton
            visible: active
            sourceComponent: rules.buttonStyle === "primary" ? primaryButton : secondaryButton
        }
    }

    Component {
        id: primaryButton
        OnboardingPrimaryButton {
            objectName: "permissionRowButton"
            text: row.actionTitle
            enabled: rules.buttonEnabled
            onClicked: row.action()
        }
    }
    Component {
        id: secondaryButton
        OnboardingSecondaryButton {
            objectName: "permissionRowButton"
            text: row.actionTitle
            enabled: rules.buttonEnabled
            onClicked: row.action()
        }
    }
}
