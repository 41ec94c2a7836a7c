import QtQuick
import QivletConfig

// The form's communication log: the card layout's log block in system colours,
// its buttons above the list.
DeviceLogBlock {
    systemColors: true
    buttonsOnTop: true
}
