import QtQuick
import QtQuick.Controls
import Sorrelby

// A picker in the program's look: a rounded frame, its choice elided before a chevron,
// and a rounded list.
ComboBox {
    id: box

    font: Theme.font("body")
    leftPadding: Theme.controlPadding
    rightPadding: Theme.controlPadding + indicatorMark.width + 4

    contentItem: Text {
        text: box.displayText
        font: box.font
        color: Theme.label
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
    }
    indicator: Symbol {
        id: indicatorMark
        x: box.width - width - Theme.controlPadding
        y: (box.height - height) / 2
        name: "chevron.down"
        textStyle: "caption"
        color: Theme.secondaryLabel
    }
    background: ControlFrame { control: box }
    popup.background: Rectangle {
        radius: Theme.controlRadius
        color: Theme.textBackground
        border.width: 1
        border.color: Theme.separator
    }
}
