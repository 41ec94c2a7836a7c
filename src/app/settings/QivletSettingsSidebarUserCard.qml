import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
import QtQuick.Templates as T
import QivletConfig
import QivletConfigUI

// The cloud account at a glance: avatar letter, title and login hint. Disabled
// without a tap action.
T.AbstractButton {
    id: card

    property CloudAccountSummary account: null
    property var tapAction: null
    readonly property alias model: cardModel

    QivletSettingsSidebarUserCardModel {
        id: cardModel
        account: card.account
    }

    enabled: typeof tapAction === "function"
    padding: 8
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    onClicked: tapAction()

    contentItem: RowLayout {
        spacing: 10

        Item {
            implicitWidth: 32
            implicitHeight: 32
            Shape {
                anchors.fill: parent
                antialiasing: true
                layer.enabled: true
                layer.samples: 4
                ShapePath {
                    strokeColor: "transparent"
                    fillGradient: LinearGradient {
                        x1: 0; y1: 0; x2: 32; y2: 32
                        GradientStop { position: 0; color: QivletUI.withOpacity(QivletSystemColors.purple, 0.85) }
                        GradientStop { position: 1; color: QivletSettingsTheme.accentBlue }
                    }
                    PathAngleArc { centerX: 16; centerY: 16; radiusX: 16; radiusY: 16; startAngle: 0; sweepAngle: 360 }
                }
            }
            Text {
                objectName: "avatarInitial"
                anchors.centerIn: parent
                text: cardModel.avatarInitial
                textFormat: Text.PlainText
                font: QivletUI.systemFont(14, Font.Bold)
                color: QivletSystemColors.white
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "userTitle"
                Layout.fillWidth: true
                text: cardModel.title
                textFormat: Text.PlainText
                font: QivletUI.systemFont(13, Font.Medium)
                color: QivletSettingsTheme.primaryText
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                objectName: "userSubtitle"
                Layout.fillWidth: true
                text: cardModel.subtitle
                textFormat: Text.PlainText
                font: QivletUI.systemFont(11)
                color: QivletSettingsTheme.secondaryText
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }

        QivletSymbol {
            name: "chevron.right"
            size: 10
            color: QivletSettingsTheme.tertiaryText
        }
    }

    background: Rectangle {
        radius: 10
        color: QivletSettingsTheme.controlFill
    }
}
