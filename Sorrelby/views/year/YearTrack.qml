import QtQuick
import QtQuick.Controls
import Sorrelby

// One thing's track across the twelve months: a faint base line, a bar per window
// (coral when late, the category's colour otherwise, faded when projected; a call bar
// wide enough carries the phone mark) and the booked appointment's marker.
Item {
    id: track

    // [{left, width, kind (a YearFriezeModel.Mark), projected, callMark}] in track x.
    property var bars: []
    property bool hasMarker: false
    // The marker's left edge, in track x.
    property real markerX: 0
    property color color: Theme.paletteSlate

    Rectangle {
        width: track.width
        height: 4
        radius: height / 2
        anchors.verticalCenter: parent.verticalCenter
        color: Qt.rgba(Theme.secondaryLabel.r, Theme.secondaryLabel.g, Theme.secondaryLabel.b, 0.07)
    }

    Repeater {
        model: track.bars
        delegate: Rectangle {
            id: bar
            required property var modelData
            readonly property color tint: modelData.kind === YearFriezeModel.Late ? Theme.coral : track.color

            x: modelData.left
            width: modelData.width
            height: 16
            radius: height / 2
            anchors.verticalCenter: parent.verticalCenter
            opacity: modelData.projected ? 0.3 : 1
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.lighter(bar.tint, 1.12) }
                GradientStop { position: 1; color: bar.tint }
            }

            Symbol {
                visible: bar.modelData.callMark
                name: "phone.fill"
                points: 9
                color: Theme.onColor
                x: 5
                anchors.verticalCenter: parent.verticalCenter

                HoverHandler { id: callHover }
                ToolTip.visible: callHover.hovered && visible
                ToolTip.text: Texts.plain("card.call")
                ToolTip.delay: 600
            }
        }
    }

    Item {
        visible: track.hasMarker
        x: track.markerX
        width: 16
        height: 16
        anchors.verticalCenter: parent.verticalCenter

        // The shadow: a translucent circle a point lower.
        Rectangle {
            y: 1
            width: parent.width
            height: parent.height
            radius: width / 2
            color: Qt.rgba(0, 0, 0, 0.15)
        }
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: track.color
            border.width: 2.5
            border.color: Theme.paper
        }
    }
}
