import QtQuick
import QtQuick.Controls
import Sorrelby

// A link-style button of the backup wizard: tinted text, underlined while hovered.
AbstractButton {
    id: link

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: text

    contentItem: Text {
        id: label
        readonly property font base: Theme.font("body")
        text: link.text
        textFormat: Text.PlainText
        font.family: base.family
        font.pixelSize: base.pixelSize
        color: Theme.petrol
        font.underline: link.hovered || link.visualFocus
        opacity: link.enabled ? 1 : 0.45
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
