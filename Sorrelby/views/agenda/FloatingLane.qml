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
        delegate: StyledText {
            required property var modelData
            // The fold button stands on row 0 only, where no label shows: the others take the whole margin.
            x: 4
            y: modelData.row * lane.rowHeight + 3 + (lane.rowHeight - height) / 2
            width: lane.gutter - x - 4
            height: lane.rowHeight - 2
            text: modelData.text
            textStyle: "caption2"
            weight: Font.DemiBold
            color: modelData.kind === "late" ? Theme.coralText : Theme.secondaryLabel
            // The margin is narrow: the label goes on two lines ("2 en / retard") and
            // shrinks before it is cut.
            fontSizeMode: Text.Fit
            minimumPixelSize: 7
            wrapMode: Text.WordWrap
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            maximumLineCount: 2
            visible: !(fold.visible && modelData.row === 0)
        }
    }

    Repeater {
        model: lane.gridState ? lane.gridState.lane : null
        delegate: Item {
            id: cell
            required property int index
            required property string kind
            required property int row
            readonly property var item: lane.gridState ? lane.gridState.lane.get(index) : ({})
            x: kind === "band" ? lane.gutter + item.first * lane.dayWidth + 2 : lane.gutter + (item.x || 0) + 2
            y: row * lane.rowHeight + 3
            width: kind === "band" ? (item.last - item.first + 1) * lane.dayWidth - 4
                                   : kind === "more" && (item.label || "") !== "" ? Math.max(more.implicitWidth, 40)
                                                                          : (item.width || 0)
            height: lane.rowHeight - 2

            BandView {
                visible: cell.kind !== "more"
                anchors.fill: parent
                band: cell.kind !== "more" ? cell.item : ({})
                mode: cell.kind === "chip" ? "chip" : "band"
            }
            MoreBandsView {
                id: more
                visible: cell.kind === "more"
                anchors.fill: parent
                count: cell.kind === "more" ? (cell.item.count || 0) : 0
                fetch: () => { return lane.gridState.hiddenBands(cell.item.key || "") }
                label: cell.kind === "more" ? (cell.item.label || "") : ""
            }
        }
    }
}
