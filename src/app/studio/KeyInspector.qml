import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfig
import QivletConfigUI

// The inspector of the selected key: its description, its binding (for the voice
// key the voice input method, then the binding card with its help), and the folded
// further settings (the voice key's press settings, else the firmware note).
ColumnLayout {
    id: inspector

    property QtObject studio: null
    property bool isEmbedded: false
    readonly property QtObject keys: studio ? studio.keyInspector : null
    readonly property bool isVoiceKey: keys ? keys.isVoiceKey : false
    readonly property color labelColor: isEmbedded ? QivletSettingsTheme.primaryText : QivletSystemColors.label

    spacing: 16

    InspectorSection {
        objectName: "descriptionCard"
        Layout.fillWidth: true
        title: qsTr("按键描述")
        isEmbedded: inspector.isEmbedded

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 8
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                Text {
                    objectName: "descriptionLabel"
                    text: qsTr("描述")
                    textFormat: Text.PlainText
                    font: QivletUI.font.callout
                    color: inspector.labelColor
                }
                T.TextField {
                    id: descriptionField
                    objectName: "descriptionField"
                    QivletFocusRing { controlRadius: 6; shown: descriptionField.activeFocus }
                    Layout.fillWidth: true
                    implicitWidth: 200
                    implicitHeight: 26
                    leftPadding: 8
                    rightPadding: 8
                    verticalAlignment: TextInput.AlignVCenter
                    selectByMouse: true
                    font: QivletUI.font.callout
                    color: inspector.labelColor
                    placeholderText: qsTr("例如 Record / Accept / Reject / Backspace")
                    placeholderTextColor: QivletSystemColors.tertiaryLabel
                    text: description()
                    function description() { return inspector.keys ? inspector.keys.description : "" }
                    // The model keeps the first 20 characters: the field shows what it kept
                    // and keeps following the model.
                    onTextEdited: {
                        inspector.keys.description = text
                        text = Qt.binding(description)
                    }
                    Text {
                        x: parent.leftPadding
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - parent.leftPadding - parent.rightPadding
                        visible: parent.text.length === 0 && !parent.preeditText
                        text: parent.placeholderText
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: parent.font
                        color: parent.placeholderTextColor
                    }
                    background: Rectangle {
                        radius: 6
                        color: inspector.isEmbedded ? QivletSettingsTheme.contentBackground : QivletSystemColors.textBackground
                        border.width: 1
                        border.color: descriptionField.activeFocus
                                      ? (inspector.isEmbedded ? QivletSettingsTheme.accentBlue : QivletSystemColors.accent)
                                      : QivletUI.withOpacity(QivletSystemColors.label, 0.14)
                    }
                }
            }
            Text {
                objectName: "nonASCIINote"
                Layout.fillWidth: true
                visible: inspector.keys ? inspector.keys.showsNonASCIINote : false
                text: qsTr("设备 LCD 只稳定支持 ASCII；非 ASCII 写入时会被过滤。")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: QivletUI.font.caption
                color: QivletSystemColors.orange
            }
        }
    }

    InspectorSection {
        objectName: "bindingCard"
        Layout.fillWidth: true
        title: qsTr("按键配置")
        isEmbedded: inspector.isEmbedded

        Loader {
            Layout.fillWidth: true
            sourceComponent: inspector.isVoiceKey ? voiceInputMethodRow : bindingControls
        }
    }

    InspectorSection {
        objectName: "voiceBindingCard"
        Layout.fillWidth: true
        visible: inspector.isVoiceKey
        title: qsTr("绑定方法")
        isEmbedded: inspector.isEmbedded

        Loader {
            Layout.fillWidth: true
            active: inspector.isVoiceKey
            sourceComponent: ColumnLayout {
                spacing: 10
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    Text {
                        text: qsTr("短按绑定")
                        textFormat: Text.PlainText
                        font: QivletUI.withWeight(QivletUI.font.callout, Font.DemiBold)
                        color: inspector.labelColor
                    }
                    Item { Layout.fillWidth: true }
                    InspectorHelpButton {
                        objectName: "voiceBindingHelp"
                        title: inspector.keys.bindingHelpTitle
                        lines: inspector.keys.bindingHelpLines
                        isEmbedded: inspector.isEmbedded
                        popoverWidth: 280
                        arrowEdge: "leading"
                    }
                }
                Loader {
                    Layout.fillWidth: true
                    sourceComponent: bindingControls
                }
                Text {
                    objectName: "presetNote"
                    Layout.fillWidth: true
                    visible: inspector.keys.showsPresetNote
                    text: qsTr("当前预设固定单键绑定；改宏请先将语音输入方式设为「自定义快捷键」。")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: QivletUI.font.caption
                    color: QivletSystemColors.orange
                }
            }
        }
    }

    QivletStudioDisclosureSection {
        objectName: "moreKeyOptions"
        Layout.fillWidth: true
        title: qsTr("更多设置")
        subtitle: inspector.keys ? inspector.keys.moreOptionsSubtitle : ""
        isEmbedded: inspector.isEmbedded
        isExpanded: inspector.studio ? inspector.studio.showMoreKeyOptions : false
        onToggled: expanded => inspector.studio.showMoreKeyOptions = expanded
        content: inspector.isVoiceKey ? pressSettings : firmwareNote
    }

    Component {
        id: bindingControls
        KeyBindingControls {
            objectName: "keyBindingControls"
            studio: inspector.studio
            isEmbedded: inspector.isEmbedded
        }
    }

    Component {
        id: voiceInputMethodRow
        RowLayout {
            spacing: 8
            Text {
                text: qsTr("语音输入方式")
                textFormat: Text.PlainText
                maximumLineCount: 1
                font: QivletUI.font.callout
                color: inspector.labelColor
            }
            Item { Layout.fillWidth: true }
            KeyBindingMenuPicker {
                objectName: "voicePresetPicker"
                Layout.maximumWidth: 120
                Layout.preferredWidth: 120
                Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
                options: inspector.keys.voicePresetOptions
                currentIndex: inspector.keys.voicePresetIndex
                isEmbedded: inspector.isEmbedded
                onActivated: value => inspector.keys.voicePresetIndex = value
            }
        }
    }

    Component {
        id: pressSettings
        VoiceKeyPressSettings {
            keys: inspector.keys
            isEmbedded: inspector.isEmbedded
        }
    }

    Component {
        id: firmwareNote
        RowLayout {
            spacing: 6
            QivletSymbol {
                name: "exclamationmark.triangle"
                size: 14
                color: QivletSystemColors.orange
            }
            Text {
                objectName: "firmwareNote"
                Layout.fillWidth: true
                text: qsTr("长按需固件 v2+ 支持")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: QivletUI.withWeight(QivletUI.font.callout, Font.DemiBold)
                color: QivletSystemColors.orange
            }
        }
    }
}
