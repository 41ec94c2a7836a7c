import QtQuick
import QivletConfigUI

// The stock controls' palette of a window in the system colours of the appearance in
// force: placed in an ApplicationWindow as `QivletWindowPalette { target: window.palette }`,
// the pop-up menus, tool tips, scroll bars and file dialogs in it turn light and dark
// with the rest of the window.
QtObject {
    id: colours

    // The palette to colour (a window's `palette`).
    property QtObject target: null

    property list<QtObject> roles: [
        Binding { target: colours.target; property: "window"; value: QivletSystemColors.controlBackground },
        Binding { target: colours.target; property: "windowText"; value: QivletSystemColors.label },
        Binding { target: colours.target; property: "base"; value: QivletSystemColors.textBackground },
        Binding { target: colours.target; property: "alternateBase"; value: QivletSystemColors.underPageBackground },
        Binding { target: colours.target; property: "text"; value: QivletSystemColors.text },
        Binding { target: colours.target; property: "placeholderText"; value: QivletSystemColors.placeholderText },
        Binding { target: colours.target; property: "button"; value: QivletSystemColors.windowBackground },
        Binding { target: colours.target; property: "buttonText"; value: QivletSystemColors.label },
        Binding { target: colours.target; property: "brightText"; value: QivletSystemColors.white },
        Binding { target: colours.target; property: "highlight"; value: QivletSystemColors.accent },
        Binding { target: colours.target; property: "highlightedText"; value: QivletSystemColors.selectedText },
        Binding { target: colours.target; property: "link"; value: QivletSystemColors.link },
        Binding { target: colours.target; property: "toolTipBase"; value: QivletSystemColors.controlBackground },
        Binding { target: colours.target; property: "toolTipText"; value: QivletSystemColors.label },
        Binding { target: colours.target; property: "light"; value: QivletSystemColors.underPageBackground },
        Binding { target: colours.target; property: "midlight"; value: QivletSystemColors.windowBackground },
        Binding { target: colours.target; property: "mid"; value: QivletSystemColors.secondaryLabel },
        Binding { target: colours.target; property: "dark"; value: QivletSystemColors.tertiaryLabel },
        Binding { target: colours.target; property: "shadow"; value: QivletSystemColors.shadow }
    ]
}
