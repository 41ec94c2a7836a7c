import QtQuick
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// The inspector of the selected part: one row per inspector, active only while the
// studio's inspectorKind names it, so each row's view is made afresh when shown.
ColumnLayout {
    id: dispatch

    property QtObject studio: null
    property bool isEmbedded: true
    readonly property string kind: studio ? studio.inspectorKind : ""

    spacing: 0

    // The first generation's light bar: the effect per light state and the brightness.
    Loader {
        objectName: "inspector_lightBar"
        Layout.fillWidth: true
        active: dispatch.kind === "lightBar"
        visible: active
        sourceComponent: LightBarInspector {
            studio: dispatch.studio
            isEmbedded: dispatch.isEmbedded
        }
    }

    // The second generation's light bar: the light preset.
    Loader {
        objectName: "inspector_oceanLight"
        Layout.fillWidth: true
        active: dispatch.kind === "oceanLight"
        visible: active
        sourceComponent: OceanLightInspectorView {
            studio: dispatch.studio
            isEmbedded: dispatch.isEmbedded
        }
    }

    // The display, in the section "显示配置".
    Loader {
        objectName: "inspector_oled"
        Layout.fillWidth: true
        active: dispatch.kind === "oled"
        visible: active
        sourceComponent: ColumnLayout {
            spacing: 16
            InspectorSection {
                Layout.fillWidth: true
                title: dispatch.studio.inspectorTitle
                isEmbedded: dispatch.isEmbedded
                QivletStudioOLEDInspector {
                    objectName: "oledInspector"
                    Layout.fillWidth: true
                    model: dispatch.studio.displayInspector
                    isEmbedded: dispatch.isEmbedded
                }
            }
        }
    }

    // The four keys share one inspector for the selected key.
    Loader {
        objectName: "inspector_key"
        Layout.fillWidth: true
        active: dispatch.kind === "key"
        visible: active
        sourceComponent: KeyInspector {
            objectName: "keyInspector"
            studio: dispatch.studio
            isEmbedded: dispatch.isEmbedded
        }
    }

    // The lever.
    Loader {
        objectName: "inspector_lever"
        Layout.fillWidth: true
        active: dispatch.kind === "lever"
        visible: active
        sourceComponent: ColumnLayout {
            spacing: 16
            QivletStudioSwitchInspector {
                objectName: "switchInspector"
                Layout.fillWidth: true
                model: dispatch.studio.leverInspector
                isEmbedded: dispatch.isEmbedded
            }
        }
    }

    // The magnetic port: the module inspector on the studio's magnetic module state.
    Loader {
        objectName: "inspector_magneticModule"
        Layout.fillWidth: true
        active: dispatch.kind === "magneticModule"
        visible: active
        sourceComponent: MagneticModuleInspectorView {
            objectName: "magneticModuleInspector"
            model: dispatch.studio.magneticModuleInspector
            isEmbedded: dispatch.isEmbedded
        }
    }
}
