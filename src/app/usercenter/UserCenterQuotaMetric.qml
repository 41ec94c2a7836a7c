import QtQuick
import QtQuick.Layouts
import QivletConfigUI

// One quota figure: a caption over the figure as the caller wrote it, on a box of the
// control fill. Metrics side by side share their row; a figure too long shrinks to
// three quarters of its size on one line before it is cut.
Rectangle {
    id: metric

    property string label
    property string value

    Layout.fillWidth: true
    implicitWidth: column.implicitWidth + 24
    implicitHeight: column.implicitHeight + 24
    radius: 10
    color: QivletSettingsTheme.controlFill

    ColumnLayout {
        id: column
        x: 12
        y: 12
        width: metric.width - 24
        spacing: 6

        Text {
            objectName: "metricLabel"
            Layout.fillWidth: true
            text: metric.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: QivletUI.systemFont(11, Font.Medium)
            color: QivletSettingsTheme.tertiaryText
        }
        Text {
            objectName: "metricValue"
            Layout.fillWidth: true
            // The height of the figure at full size, whatever size it is drawn at.
            Layout.preferredHeight: fullSize.height
            text: metric.value
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 11
            font: QivletUI.systemFont(15, Font.DemiBold)
            color: QivletSettingsTheme.primaryText
        }
    }

    FontMetrics {
        id: fullSize
        font: QivletUI.systemFont(15, Font.DemiBold)
    }
}
