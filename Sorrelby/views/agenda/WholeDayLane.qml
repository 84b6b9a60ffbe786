import QtQuick
import Sorrelby

// The whole-day lane above the hours: at most three rows of whole-day items over the
// days they cover, and under them, on each day with more, the "agenda.more" line that
// opens the day.
Item {
    id: wholeDay

    property var gridState: null
    property real gutter: 0
    property real dayWidth: 0
    readonly property real rowHeight: Math.round(Theme.scaled(22))
    readonly property int rows: gridState ? gridState.wholeDayRows : 0
    readonly property bool hasMore: gridState !== null && gridState.wholeDayMore.count > 0
    // While a thing or done item is dragged the lane keeps a row to drop it on.
    readonly property int shownRows: Math.max(rows, AppModel.draggingTrackerId !== "" ? 1 : 0)

    implicitHeight: shownRows > 0 || hasMore ? (shownRows + (hasMore ? 1 : 0)) * rowHeight + 6 : 0
    visible: implicitHeight > 0

    Repeater {
        model: wholeDay.gridState ? wholeDay.gridState.wholeDay : null
        delegate: WholeDayItem {
            required property int index
            required property int first
            required property int last
            required property int row
            item: wholeDay.gridState.wholeDay.get(index)
            gridState: wholeDay.gridState
            x: wholeDay.gutter + first * wholeDay.dayWidth + 2
            y: row * wholeDay.rowHeight + 3
            width: (last - first + 1) * wholeDay.dayWidth - 4
            height: wholeDay.rowHeight - 3
        }
    }

    Repeater {
        model: wholeDay.gridState ? wholeDay.gridState.wholeDayMore : null
        delegate: StyledText {
            id: moreLine
            required property int dayIndex
            required property string label
            x: wholeDay.gutter + dayIndex * wholeDay.dayWidth + 6
            y: wholeDay.rows * wholeDay.rowHeight + 3 + (wholeDay.rowHeight - height) / 2
            width: Math.min(implicitWidth, wholeDay.dayWidth - 10)
            text: label
            textStyle: "caption2"
            weight: Font.DemiBold
            color: moreHover.hovered ? Theme.petrol : Theme.secondaryLabel
            elide: Text.ElideRight
            Accessible.role: Accessible.Button
            Accessible.name: label
            Accessible.onPressAction: wholeDay.gridState.openDay(dayIndex)
            HoverHandler { id: moreHover; cursorShape: Qt.PointingHandCursor }
            TapHandler { onTapped: wholeDay.gridState.openDay(moreLine.dayIndex) }
        }
    }
}
