import QtQuick
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// One group of the settings page over its model: the header's texts, the open flag
// (a click on the header toggles it with the motion; a request from elsewhere opens
// it at once) and the content given as for any disclosure section.
QivletSettingsDisclosureSection {
    id: section

    property UserCenterSettingsGroup group: null

    objectName: group ? "settingsGroup_" + group.group : ""
    headerObjectName: group ? "settingsGroupHeader_" + group.group : "disclosureHeader"
    Layout.fillWidth: true
    title: group ? group.title : ""
    subtitle: group ? group.subtitle : undefined
    isExpanded: group ? group.expanded : false
    animationDuration: group && !group.animated ? 0 : 180
    onToggled: value => {
        if (section.group)
            section.group.expanded = value
    }
}
