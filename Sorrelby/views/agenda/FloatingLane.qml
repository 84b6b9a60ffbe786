import QtQuick
import QtQuick.Controls
import Sorrelby

// The floating lane over the week's days: the bands of things to place in their rows,
// the chip rows of late and open bands with their labels in the margin, the marks of
// the bands that found no room, and the button that folds the lane into one line.
Item {
    id: lane

    property var gridState: null
    // The margin at the leading edge (labels, the fold button) and one day's width.
    property real gutter: 0
    property real dayWidth: 0
    readonly property real rowHeight: Math.round(Theme.scaled(22))
    readonly property int rows: gridState ? gridState.laneRows : 0

    implicitHeight: rows > 0 ? rows * rowHeight + 6 : 0
    visible: rows > 0
    clip: true

    Rectangle {
        anchors.fill: parent
        color: Theme.cream
        opacity: 0.5
    }

    StyledToolButton {
        id: fold
        objectName: "foldLaneButton"
        visible: lane.gridState !== null && lane.gridState.hasLaneBands
        x: 2
        y: 2
        width: Math.round(Theme.scaled(20))
        height: width
        padding: 0
        flat: true
        Accessible.name: Texts.plain(lane.gridState && lane.gridState.isFolded ? "agenda.unfoldLane" : "agenda.foldLane")
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: Accessible.name
        contentItem: Symbol {
            name: "chevron.down"
            textStyle: "caption2"
            color: Theme.secondaryLabel
            rotation: lane.gridState && lane.gridState.isFolded ? -90 : 0
        }
        onClicked: lane.gridState.toggleFold()
    }

    Repeater {
        model: lane.gridState ? lane.gridState.laneLabels : []
        // The phrase on one line at its own size where the margin holds it ("2 late");
        // else its short form, the kind's symbol and the count, the phrase in its tooltip
        // ("2 en retard" is wider than the margin, and shrunk onto two lines it could not
        // be read).
        delegate: Item {
            id: label
            required property var modelData
            readonly property bool late: modelData.kind === WeekGridModel.Late
            readonly property color tint: late ? Theme.coralText : Theme.secondaryLabel
            readonly property bool whole: phrase.implicitWidth <= width
            objectName: "laneLabel"
            // The fold button stands on row 0 only, where no label shows: the others take the whole margin.
            x: 4
            y: modelData.row * lane.rowHeight + 3
            width: lane.gutter - x - 4
            height: lane.rowHeight - 2
            visible: !(fold.visible && modelData.row === 0)
            Accessible.role: Accessible.StaticText
            Accessible.name: modelData.text

            StyledText {
                id: phrase
                objectName: "laneLabelPhrase"
                visible: label.whole
                width: parent.width
                height: parent.height
                verticalAlignment: Text.AlignVCenter
                text: label.modelData.text
                textStyle: "caption2"
                weight: Font.DemiBold
                color: label.tint
                Accessible.ignored: true
            }
            Row {
                objectName: "laneLabelShort"
                visible: !label.whole
                anchors.verticalCenter: parent.verticalCenter
                spacing: Theme.spacingHairline
                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: label.late ? "clock.fill" : "calendar.badge.plus"
                    color: label.tint
                    textStyle: "caption2"
                }
                StyledText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: label.modelData.count
                    textStyle: "caption2"
                    weight: Font.DemiBold
                    color: label.tint
                    Accessible.ignored: true
                }
            }
            HoverHandler { id: labelHover }
            ToolTip.visible: labelHover.hovered && !label.whole
            ToolTip.delay: 600
            ToolTip.text: modelData.text
        }
    }

    Repeater {
        model: lane.gridState ? lane.gridState.lane : null
        delegate: Item {
            id: cell
            required property int index
            required property int kind
            required property int row
            readonly property var item: lane.gridState ? lane.gridState.lane.get(index) : ({})
            x: kind === WeekGridModel.Band ? lane.gutter + item.first * lane.dayWidth + 2 : lane.gutter + (item.x || 0) + 2
            y: row * lane.rowHeight + 3
            width: kind === WeekGridModel.Band ? (item.last - item.first + 1) * lane.dayWidth - 4
                                   : kind === WeekGridModel.More && (item.label || "") !== "" ? Math.max(more.implicitWidth, 40)
                                                                          : (item.width || 0)
            height: lane.rowHeight - 2

            BandView {
                visible: cell.kind !== WeekGridModel.More
                anchors.fill: parent
                band: cell.kind !== WeekGridModel.More ? cell.item : ({})
                mode: cell.kind === WeekGridModel.Chip ? BandView.Chip : BandView.Band
            }
            MoreBandsView {
                id: more
                visible: cell.kind === WeekGridModel.More
                anchors.fill: parent
                count: cell.kind === WeekGridModel.More ? (cell.item.count || 0) : 0
                fetch: () => { return lane.gridState.hiddenBands(cell.item.key || "") }
                label: cell.kind === WeekGridModel.More ? (cell.item.label || "") : ""
            }
        }
    }
}
