import QtQuick
import QtQuick.Shapes
import Sorrelby

// The dashed invitation to drag a card onto the agenda: "hand.draw" and the text in
// petrol, on a petrol wash that deepens while hovered. The open hand shows over it and
// goes with the pointer, or with the label.
Item {
    id: label

    property string text
    readonly property bool isHovered: hover.hovered
    readonly property real radius: Theme.radiusRegular

    implicitWidth: row.implicitWidth + 2 * Theme.spacingRelaxed
    implicitHeight: row.implicitHeight + 2 * Theme.spacingNormal

    Rectangle {
        anchors.fill: parent
        radius: label.radius
        color: Qt.rgba(Theme.petrol.r, Theme.petrol.g, Theme.petrol.b, label.isHovered ? 0.16 : 0.08)
        Behavior on color { ColorAnimation { duration: Theme.hover.duration; easing.type: Easing.OutQuad } }
    }

    // The dashed border, inside the edge: 1 point, 4 on and 3 off.
    Shape {
        anchors.fill: parent
        opacity: label.isHovered ? 0.6 : 0.3
        Behavior on opacity { NumberAnimation { duration: Theme.hover.duration; easing.type: Easing.OutQuad } }
        ShapePath {
            strokeColor: Theme.petrol
            strokeWidth: Theme.strokeHairline
            fillColor: "transparent"
            strokeStyle: ShapePath.DashLine
            dashPattern: [4, 3]
            PathSvg {
                path: {
                    const w = label.width - 1, h = label.height - 1, r = label.radius - 0.5
                    return "M " + (0.5 + r) + " 0.5 L " + (w + 0.5 - r) + " 0.5 A " + r + " " + r + " 0 0 1 " + (w + 0.5) + " " + (0.5 + r)
                        + " L " + (w + 0.5) + " " + (h + 0.5 - r) + " A " + r + " " + r + " 0 0 1 " + (w + 0.5 - r) + " " + (h + 0.5)
                        + " L " + (0.5 + r) + " " + (h + 0.5) + " A " + r + " " + r + " 0 0 1 0.5 " + (h + 0.5 - r)
                        + " L 0.5 " + (0.5 + r) + " A " + r + " " + r + " 0 0 1 " + (0.5 + r) + " 0.5 Z"
                }
            }
        }
    }

    Row {
        id: row
        x: Theme.spacingRelaxed
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - 2 * Theme.spacingRelaxed
        spacing: Theme.spacingSmall
        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            name: "hand.draw"
            color: Theme.petrol
            textStyle: "callout"
        }
        StyledText {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, row.width - x)
            text: label.text
            textStyle: "callout"
            weight: Font.Medium
            color: Theme.petrol
            wrapMode: Text.WordWrap
        }
    }

    // The cursor belongs to the handler: it goes when the pointer leaves or the label does.
    HoverHandler {
        id: hover
        cursorShape: Qt.OpenHandCursor
    }
}
