import QtQuick
import QtQuick.Controls
import Sorrelby

// The scrolling content of the year frieze: the months' backgrounds and year lines, the
// notebook margin before the axis, the header, band and rows, and the today line with
// its handwritten label in the room kept below the last row. The rows are a list: only
// those in view (and a screen's worth around them) are made, so a book of thousands of
// things opens its year at once.
ListView {
    id: canvas

    property YearFriezeModel frieze: null
    // The frieze's height from the header's top to the last row's bottom.
    readonly property real friezeHeight: frieze ? frieze.contentHeight : 44
    readonly property real trackWidth: frieze ? frieze.trackWidth : 100
    // The width of the rows' next lines, after the track.
    property real nextWidth: 130
    readonly property var months: frieze ? frieze.months : []
    // Where the header's top lies in the list's content (the header stands before the
    // first row).
    readonly property real friezeTop: headerItem ? headerItem.y : 0

    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }
    model: frieze ? frieze.rows : null

    header: Column {
        width: canvas.width
        spacing: 0

        Item {
            width: canvas.width
            height: 44

            Repeater {
                model: canvas.months
                delegate: Item {
                    id: header
                    required property var modelData
                    required property int index
                    // From this month's left edge to the next year's label, or the track's end.
                    readonly property real yearRoom: {
                        for (let i = index + 1; i < canvas.months.length; ++i) {
                            if (canvas.months[i].year !== "") return canvas.months[i].left - modelData.left - 10
                        }
                        return canvas.trackWidth - modelData.left - 6
                    }
                    width: canvas.width
                    height: 44

                    // A year whose months are too narrow for its label leaves it to the next year.
                    StyledText {
                        visible: header.modelData.year !== "" && implicitWidth <= header.yearRoom
                        x: header.modelData.left + 236
                        y: 4
                        text: header.modelData.year
                        textStyle: "caption"
                        weight: Font.Bold
                        color: Theme.petrol
                    }
                    StyledText {
                        x: header.modelData.left + 230
                        y: 22
                        width: header.modelData.right - header.modelData.left
                        horizontalAlignment: Text.AlignHCenter
                        text: header.modelData.name
                        textStyle: "caption"
                        color: Theme.secondaryLabel
                        maximumLineCount: 1
                        elide: Text.ElideRight
                    }
                }
            }
        }

        YearEventsBand {
            visible: canvas.frieze !== null && canvas.frieze.bandHeight > 0
            width: canvas.width
            height: canvas.frieze ? canvas.frieze.bandHeight : 0
            frieze: canvas.frieze
        }
    }

    delegate: YearThingRow {
        frieze: canvas.frieze
        trackWidth: canvas.trackWidth
        nextWidth: canvas.nextWidth
    }

    // The room under the last row for the today label.
    footer: Item {
        width: canvas.width
        height: 28
    }

    // Under the rows, over the frieze's whole height: the months and the margin. Both
    // layers lie in the list's content, so that they scroll with the rows.
    Item {
        parent: canvas.contentItem
        y: canvas.friezeTop
        z: -1
        width: canvas.width
        height: canvas.friezeHeight

        Repeater {
            model: canvas.months
            delegate: Item {
                required property var modelData
                x: 230 + modelData.left
                width: modelData.right - modelData.left
                height: canvas.friezeHeight

                Rectangle {
                    anchors.fill: parent
                    color: parent.modelData.shaded ? Qt.rgba(Theme.cream.r, Theme.cream.g, Theme.cream.b, 0.4) : "transparent"
                }
                Rectangle {
                    visible: parent.modelData.yearLine
                    width: 1.5
                    height: parent.height
                    color: Qt.rgba(Theme.petrol.r, Theme.petrol.g, Theme.petrol.b, 0.35)
                }
            }
        }

        NotebookMargin {
            x: 226
            height: canvas.friezeHeight
        }
    }

    // Over the rows: the today line and its label.
    Item {
        parent: canvas.contentItem
        y: canvas.friezeTop
        z: 2
        width: canvas.width
        height: canvas.friezeHeight + 28

        Item {
            visible: canvas.frieze !== null && canvas.frieze.hasToday
            anchors.fill: parent

            Rectangle {
                x: (canvas.frieze ? canvas.frieze.todayX : 0) - 1
                y: 44
                width: 2
                height: canvas.friezeHeight - 44
                color: Theme.coral
            }
            Text {
                x: (canvas.frieze ? canvas.frieze.todayX : 0) + 4
                y: canvas.friezeHeight - 2
                text: Texts.plain("year.today")
                font: Theme.handFont(20, "body")
                color: Theme.coralText
                textFormat: Text.PlainText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }
}
