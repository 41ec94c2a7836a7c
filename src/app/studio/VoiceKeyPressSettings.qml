import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfig
import QivletConfigUI

// The voice key's press settings: the clean-up of short and of long presses and the
// long-press threshold. They belong to the speech service, the same for every mode;
// the clean-up switches follow its master switch.
ColumnLayout {
    id: settings

    property QtObject keys: null
    property bool isEmbedded: false
    readonly property color headingColor: isEmbedded ? QivletSettingsTheme.secondaryText : QivletSystemColors.secondaryLabel
    readonly property color labelColor: isEmbedded ? QivletSettingsTheme.primaryText : QivletSystemColors.label
    readonly property bool cleanupUsable: keys && keys.hasPressSettings && keys.isCleanupEnabled

    spacing: 16

    component CleanupSwitch: RowLayout {
        id: row
        property bool checked: false
        signal toggled(bool on)
        Layout.fillWidth: true
        spacing: 6
        opacity: settings.cleanupUsable ? 1 : 0.5
        Text {
            text: qsTr("使用 QivType 整理")
            textFormat: Text.PlainText
            font: QivletUI.font.callout
            color: settings.labelColor
        }
        Text {
            objectName: "cleanupOffNote"
            visible: text.length > 0
            text: settings.keys ? settings.keys.cleanupOffNote : ""
            textFormat: Text.PlainText
            font: QivletUI.font.caption
            color: settings.headingColor
        }
        Item { Layout.fillWidth: true }
        InspectorToggle {
            Layout.fillWidth: false
            isEmbedded: settings.isEmbedded
            enabled: settings.cleanupUsable
            opacity: 1
            checked: row.checked
            onToggled: row.toggled(checked)
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 10
        Text {
            text: qsTr("短按 · QivType")
            textFormat: Text.PlainText
            font: QivletUI.withWeight(QivletUI.font.caption, Font.DemiBold)
            color: settings.headingColor
        }
        CleanupSwitch {
            objectName: "shortPressCleanup"
            checked: settings.keys ? settings.keys.shortPressQivTypeEnabled : false
            onToggled: on => settings.keys.shortPressQivTypeEnabled = on
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 10
        Text {
            text: qsTr("长按")
            textFormat: Text.PlainText
            font: QivletUI.withWeight(QivletUI.font.caption, Font.DemiBold)
            color: settings.headingColor
        }
        RowLayout {
            spacing: 6
            QivletSymbol {
                name: "hand.draw.fill"
                size: 14
                color: settings.labelColor
            }
            Text {
                text: qsTr("按住录音，松手即发送")
                textFormat: Text.PlainText
                font: QivletUI.withWeight(QivletUI.font.callout, Font.DemiBold)
                color: settings.labelColor
            }
        }
        CleanupSwitch {
            objectName: "longPressCleanup"
            checked: settings.keys ? settings.keys.longPressQivTypeEnabled : false
            onToggled: on => settings.keys.longPressQivTypeEnabled = on
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            enabled: settings.keys ? settings.keys.hasPressSettings : false
            opacity: enabled ? 1 : 0.5
            Text {
                text: qsTr("触发阈值")
                textFormat: Text.PlainText
                font: QivletUI.font.callout
                color: settings.labelColor
            }
            InspectorSlider {
                objectName: "longPressThresholdSlider"
                from: settings.keys ? settings.keys.minThresholdMs : 200
                to: settings.keys ? settings.keys.maxThresholdMs : 1000
                stepSize: settings.keys ? settings.keys.thresholdStepMs : 50
                snapMode: T.Slider.SnapAlways
                value: settings.keys ? settings.keys.longPressThresholdMs : 500
                onMoved: settings.keys.setLongPressThresholdFromSlider(value)
            }
            Text {
                objectName: "longPressThresholdText"
                Layout.preferredWidth: 58
                horizontalAlignment: Text.AlignRight
                text: settings.keys ? settings.keys.longPressThresholdText : ""
                textFormat: Text.PlainText
                font: QivletUI.monospacedFont(11)
                color: settings.headingColor
            }
        }
    }
}
