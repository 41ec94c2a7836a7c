import QtQuick
import QivletConfigUI
import CorvaneKit

// The info presenter's expanded content: a row 40 points high with the icon at the
// leading edge, then the title and under it the description, both wrapping when the
// row is narrower than they are. The icon is the shared "info_icon" element.
Item {
    id: view

    property CorvaneInfo corvane: null
    readonly property alias model: infoModel
    readonly property corvaneStyle notchStyle: CorvaneEnvironment.notchStyle

    CorvaneInfoInfoViewModel {
        id: infoModel
        corvane: view.corvane
        notchStyle: view.notchStyle
    }

    readonly property real iconSpace: infoModel.hasIcon ? infoModel.rowHeight + infoModel.spacing : 0
    readonly property real textWidth: Math.max(title.implicitWidth, infoModel.hasDescription ? description.implicitWidth : 0)

    implicitWidth: iconSpace + textWidth
    implicitHeight: infoModel.rowHeight

    CorvaneInfoMatchedLabel {
        id: icon
        objectName: "infoIcon"
        visible: infoModel.hasIcon
        width: infoModel.rowHeight
        height: infoModel.rowHeight
        y: (view.height - height) / 2
        label: infoModel.icon
        match: view.corvane ? view.corvane.iconMatch : null
        member: CorvaneInfoIconMatch.Icon
    }

    Column {
        id: texts
        x: view.iconSpace
        y: (view.height - height) / 2
        width: Math.min(view.textWidth, Math.max(0, view.width - view.iconSpace))
        spacing: infoModel.textSpacing

        Text {
            id: title
            objectName: "infoTitle"
            width: texts.width
            text: infoModel.titleText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QivletUI.font.headline
            color: infoModel.titleColor
        }
        Text {
            id: description
            objectName: "infoDescription"
            visible: infoModel.hasDescription
            width: texts.width
            text: infoModel.descriptionText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QivletUI.font.caption2
            color: infoModel.descriptionColor
        }
    }
}
