import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfig
import QivletConfigUI

// The second generation's light-bar inspector: the light preset's power switch,
// brightness and preset, the effect the keyboard shows for it with the preview and
// write buttons, and the settings the firmware cannot take yet, folded away.
ColumnLayout {
    id: view

    property QtObject studio: null
    property bool isEmbedded: false
    // Whether the host offers the preview and the write.
    property bool hasPreview: true
    property bool hasApply: true
    property bool showMoreOcean: false
    readonly property alias model: inspector
    readonly property color secondaryColor: isEmbedded ? QivletSettingsTheme.secondaryText : QivletSystemColors.secondaryLabel

    spacing: 16

    OceanLightInspectorViewModel {
        id: inspector
        studio: view.studio
    }

    InspectorSection {
        Layout.fillWidth: true
        title: qsTr("灯效配置")
        isEmbedded: view.isEmbedded

        InspectorToggle {
            objectName: "oceanPowerSwitch"
            text: qsTr("灯效总开关")
            isEmbedded: view.isEmbedded
            checked: inspector.powerSwitchEnabled
            onToggled: inspector.powerSwitchEnabled = checked
        }

        RowLayout {
            Layout.fillWidth: true
            Text {
                text: qsTr("亮度")
                textFormat: Text.PlainText
                font: QivletUI.font.callout
                color: view.isEmbedded ? QivletSettingsTheme.primaryText : QivletSystemColors.label
            }
            InspectorSlider {
                objectName: "oceanBrightnessSlider"
                from: 0.1
                to: 1
                value: inspector.brightness
                onMoved: inspector.brightness = value
            }
            Text {
                objectName: "oceanBrightnessText"
                Layout.preferredWidth: 36
                horizontalAlignment: Text.AlignRight
                text: inspector.brightnessText
                textFormat: Text.PlainText
                font: QivletUI.font.caption
                color: QivletSystemColors.secondaryLabel
            }
        }

        Text {
            Layout.fillWidth: true
            text: inspector.presetsHeading
            textFormat: Text.PlainText
            font: QivletUI.withWeight(QivletUI.font.caption, Font.DemiBold)
            color: view.secondaryColor
        }

        GridLayout {
            id: grid
            objectName: "oceanPresetGrid"
            Layout.fillWidth: true
            // As many columns of at least 96 points as fit.
            columns: Math.max(1, Math.floor((width + columnSpacing) / (96 + columnSpacing)))
            columnSpacing: 8
            rowSpacing: 8
            Repeater {
                model: inspector.presets
                OceanLightPresetCard {
                    required property var modelData
                    objectName: "oceanPreset_" + modelData.id
                    Layout.fillWidth: true
                    Layout.preferredWidth: 96
                    preset: modelData
                    isEmbedded: view.isEmbedded
                    onClicked: inspector.selectedPresetId = modelData.id
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 4
            QivletSymbol {
                name: "arrow.triangle.2.circlepath"
                size: 11
                color: view.secondaryColor
            }
            Text {
                objectName: "oceanCompatibilityText"
                Layout.fillWidth: true
                text: inspector.compatibilityText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: QivletUI.font.caption
                color: view.secondaryColor
            }
        }

        Text {
            Layout.fillWidth: true
            text: qsTr("写入后，4 个工作模式的 9 个 AI 状态会统一使用该近似效果；以后写入“AI 状态灯”配置会覆盖它。")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QivletUI.systemFont(10)
            color: view.secondaryColor
        }

        RowLayout {
            objectName: "oceanButtons"
            spacing: 8
            visible: view.hasPreview || view.hasApply
            QivletSecondaryButton {
                objectName: "oceanPreviewButton"
                visible: view.hasPreview
                text: qsTr("预览近似效果")
                enabled: inspector.previewEnabled
                onClicked: inspector.preview()
            }
            QivletPrimaryButton {
                objectName: "oceanApplyButton"
                visible: view.hasApply
                text: inspector.applyTitle
                enabled: inspector.applyEnabled
                onClicked: inspector.apply()
            }
        }

        // Why the buttons above cannot act now.
        RowLayout {
            objectName: "oceanUnavailable"
            Layout.fillWidth: true
            visible: (view.hasPreview || view.hasApply) && inspector.unavailableReason.length > 0
            spacing: 4
            QivletSymbol {
                Layout.alignment: Qt.AlignTop
                name: "hourglass"
                size: 11
                color: view.secondaryColor
            }
            Text {
                objectName: "oceanUnavailableText"
                Layout.fillWidth: true
                text: inspector.unavailableReason
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: QivletUI.font.caption
                color: view.secondaryColor
            }
        }
    }

    QivletStudioDisclosureSection {
        objectName: "moreOcean"
        Layout.fillWidth: true
        title: qsTr("更多海洋灯")
        subtitle: qsTr("需后续固件支持")
        isEmbedded: view.isEmbedded
        isExpanded: view.showMoreOcean
        onToggled: expanded => view.showMoreOcean = expanded

        ColumnLayout {
            spacing: 12
            InspectorToggle {
                objectName: "oceanImuSwitch"
                text: qsTr("IMU 重力联动")
                isEmbedded: view.isEmbedded
                checked: inspector.imuEnabled
                enabled: false
            }
            T.TextField {
                objectName: "oceanMarqueeField"
                QivletFocusRing { controlRadius: 6; shown: parent.activeFocus }
                Layout.fillWidth: true
                enabled: false
                text: inspector.marqueeText
                placeholderText: qsTr("输入轮播文字（最多 48 字符）")
                placeholderTextColor: QivletSystemColors.tertiaryLabel
                font: QivletUI.font.callout
                color: QivletSystemColors.label
                padding: 6
                leftPadding: 8
                implicitWidth: 200
                implicitHeight: 26
                opacity: 0.6
                Text {
                    x: parent.leftPadding
                    anchors.verticalCenter: parent.verticalCenter
                    visible: parent.text.length === 0
                    text: parent.placeholderText
                    textFormat: Text.PlainText
                    font: parent.font
                    color: parent.placeholderTextColor
                }
                background: Rectangle {
                    radius: 6
                    color: QivletSystemColors.textBackground
                    border.width: 1
                    border.color: QivletUI.withOpacity(QivletSystemColors.label, 0.16)
                }
            }
            Text {
                Layout.fillWidth: true
                text: qsTr("当前固件没有实现 0x97 / 0x98；IMU 与文字轮播只保存在本机，不再发送会“假成功”的占位命令。")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: QivletUI.font.caption
                color: QivletSystemColors.secondaryLabel
            }
        }
    }
}
