import QtQuick
import Sorrelby

// One week of the month grid: its day cells, and over them the band layer with the
// bands that fit and the mark of those that do not.
Item {
    id: weekRow

    // A week of the grid (a MonthWeekRow).
    property var week: ({})
    property int weekIndex: 0
    property var gridModel: null
    // The row laid out at its size (a MonthWeekLayout).
    readonly property var layout: gridModel && week.days ? gridModel.weekRow(weekIndex, height, width) : ({})
    readonly property real columnWidth: layout.columnWidth || 0

    Row {
        Repeater {
            model: weekRow.week.days || []
            delegate: DayCell {
                required property var modelData
                width: weekRow.columnWidth
                height: weekRow.height
                cell: modelData
                reserved: weekRow.layout.reserved || 0
                gridModel: weekRow.gridModel
            }
        }
    }

    Item {
        id: bandLayer
        y: 30
        width: parent.width
        height: Math.max(0, parent.height - y)

        Repeater {
            model: weekRow.layout.bands || []
            delegate: BandView {
                required property var modelData
                x: modelData.x
                y: modelData.y
                width: modelData.width
                height: modelData.height
                band: modelData.band
                mode: BandView.Band
            }
        }
        MoreBandsView {
            id: moreBands
            objectName: "moreBands"
            // In a row with room for one band row, the mark stands on the first day's
            // header line, at its trailing end, and the band row shows bands.
            readonly property bool hasMore: weekRow.layout.hasMore === true
            readonly property bool inHeader: hasMore && weekRow.layout.more.inHeader
            visible: hasMore
            x: !hasMore ? 0 : inHeader ? Math.max(28, weekRow.columnWidth - width - 5) : weekRow.layout.more.x
            y: !hasMore ? 0 : inHeader ? -bandLayer.y + 4 + (26 - height) / 2 : weekRow.layout.more.y
            height: 20
            hidden: hasMore ? weekRow.layout.more.hidden : []
        }
    }
}
