import QtQuick
import QtQuick.Shapes
import Sorrelby

// Over the whole pile while a drag it would take hovers: a petrol wash with a dashed
// border and, in its middle, a capsule naming what the drop does. It takes no clicks.
Item {
    id: zone

    // A Panel.Drop: what the drop does; NoDrop for none.
    property int drop: Panel.NoDrop
    readonly property real radius: Theme.radiusLarge

    opacity: drop !== Panel.NoDrop ? 1 : 0
    visible: opacity > 0
    Behavior on opacity { NumberAnimation { duration: 120; easing.type: Easing.OutQuad } }
    enabled: false

    Item {
        anchors.fill: parent
        anchors.margins: Theme.spacingNormal

        Rectangle {
            anchors.fill: parent
            radius: zone.radius
            color: Qt.rgba(Theme.petrol.r, Theme.petrol.g, Theme.petrol.b, 0.08)
        }
        Shape {
            id: frame
            anchors.fill: parent
            ShapePath {
                strokeColor: Theme.petrol
                strokeWidth: Theme.strokeBold
                fillColor: "transparent"
                strokeStyle: ShapePath.DashLine
                dashPattern: [3, 2]
                PathSvg {
                    path: {
                        const w = frame.width - 2, h = frame.height - 2, r = zone.radius - 1
                        return "M " + (1 + r) + " 1 L " + (w + 1 - r) + " 1 A " + r + " " + r + " 0 0 1 " + (w + 1) + " " + (1 + r)
                            + " L " + (w + 1) + " " + (h + 1 - r) + " A " + r + " " + r + " 0 0 1 " + (w + 1 - r) + " " + (h + 1)
                            + " L " + (1 + r) + " " + (h + 1) + " A " + r + " " + r + " 0 0 1 1 " + (h + 1 - r)
                            + " L 1 " + (1 + r) + " A " + r + " " + r + " 0 0 1 " + (1 + r) + " 1 Z"
                    }
                }
            }
        }
        Rectangle {
            anchors.centerIn: parent
            width: label.implicitWidth + 28
            height: label.implicitHeight + 18
            radius: height / 2
            color: Theme.petrol
            Row {
                id: label
                anchors.centerIn: parent
                spacing: Theme.spacingSmall
                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "tray.and.arrow.down"
                    color: Theme.onColor
                    textStyle: "headline"
                }
                StyledText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: Panel.dropTitle(zone.drop)
                    textStyle: "headline"
                    color: Theme.onColor
                }
            }
        }
    }
}
