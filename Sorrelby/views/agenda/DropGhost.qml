import QtQuick
import QtQuick.Shapes
import Sorrelby

// Where a drag would land, under the pointer: the planned cloud in the thing's colour
// with the drop-when phrase, or a grey dashed outline without cloud where the drop
// would change nothing. `ghost` is a WeekDropGhost.
Item {
    id: ghostView
    objectName: "dropGhost"

    property var ghost: null
    // In the whole-day lane: one line, centred, with the lane items' smaller insets.
    property bool wholeDay: false
    readonly property bool refused: ghost !== null && ghost.kind === WeekDropModel.Refused
    readonly property color tint: ghost && ghost.colorKey ? Theme.categoryColor(ghost.colorKey) : Theme.agendaGrey
    readonly property var insets: wholeDay ? Clouds.insets(height, 5, 5) : Clouds.insets(height, 7, 7)

    visible: ghost !== null
    enabled: false

    PlannedCloud {
        visible: !ghostView.refused
        anchors.fill: parent
        color: ghostView.tint
        opacity: 0.9
    }
    Shape {
        visible: ghostView.refused
        anchors.fill: parent
        ShapePath {
            strokeColor: Theme.secondaryLabel
            strokeWidth: 1.5
            strokeStyle: ShapePath.DashLine
            dashPattern: [4, 3]
            fillColor: "transparent"
            startX: 8; startY: 1
            PathLine { x: ghostView.width - 8; y: 1 }
            PathArc { x: ghostView.width - 1; y: 8; radiusX: 7; radiusY: 7 }
            PathLine { x: ghostView.width - 1; y: ghostView.height - 8 }
            PathArc { x: ghostView.width - 8; y: ghostView.height - 1; radiusX: 7; radiusY: 7 }
            PathLine { x: 8; y: ghostView.height - 1 }
            PathArc { x: 1; y: ghostView.height - 8; radiusX: 7; radiusY: 7 }
            PathLine { x: 1; y: 8 }
            PathArc { x: 8; y: 1; radiusX: 7; radiusY: 7 }
        }
    }
    StyledText {
        visible: !ghostView.refused
        anchors.fill: parent
        anchors.topMargin: ghostView.wholeDay ? 0 : ghostView.insets.top
        anchors.bottomMargin: ghostView.wholeDay ? 0 : ghostView.insets.bottom
        anchors.leftMargin: ghostView.insets.leading
        anchors.rightMargin: ghostView.insets.trailing
        text: ghostView.ghost ? ghostView.ghost.text || "" : ""
        textStyle: "caption"
        weight: Font.DemiBold
        color: Theme.label
        verticalAlignment: ghostView.wholeDay ? Text.AlignVCenter : Text.AlignTop
        wrapMode: ghostView.wholeDay ? Text.NoWrap : Text.WordWrap
        maximumLineCount: ghostView.wholeDay ? 1 : 100
        elide: Text.ElideRight
        clip: true
    }
}
