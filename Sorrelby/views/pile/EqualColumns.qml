import QtQuick
import Sorrelby

// Its children in `columns` columns of one width (the widest child's, or the width's
// share), row after row, each row as tall as its tallest child; the geometry is
// Panel.equalColumns'.
Item {
    id: grid

    property int columns: 2
    property real spacing: Theme.spacingHairline

    // The children it places: not the repeaters that make them.
    function cells() {
        const placed = []
        for (let i = 0; i < children.length; ++i) {
            if (!children[i].toString().startsWith("QQuickRepeater"))
                placed.push(children[i])
        }
        return placed
    }

    function ideals() {
        return cells().map(cell => cell.implicitWidth)
    }

    function relayout() {
        const widths = ideals()
        const proposed = width > 0 ? width : -1
        const column = Panel.columnWidth(widths, proposed, columns, spacing)
        const placed = cells()
        const heights = []
        for (const cell of placed) {
            cell.width = column
            heights.push(cell.implicitHeight)
        }
        const layout = Panel.equalColumns(widths, heights, proposed, columns, spacing)
        for (let i = 0; i < placed.length; ++i) {
            const frame = layout.frames[i]
            placed[i].x = frame.x
            placed[i].y = frame.y
            placed[i].height = frame.height
        }
        implicitHeight = layout.height
    }

    implicitWidth: Panel.columnWidth(ideals(), -1, columns, spacing) * columns + spacing * (columns - 1)

    onWidthChanged: Qt.callLater(relayout)
    onChildrenChanged: {
        for (let i = 0; i < children.length; ++i) {
            children[i].implicitWidthChanged.connect(() => Qt.callLater(grid.relayout))
            children[i].implicitHeightChanged.connect(() => Qt.callLater(grid.relayout))
        }
        Qt.callLater(relayout)
    }
    Component.onCompleted: relayout()
}
