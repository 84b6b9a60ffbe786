import QtQuick
import Sorrelby

// The scrolling content of the year frieze: the months' backgrounds and year lines, the
// notebook margin before the axis, the header, band and rows, and the today line with
// its handwritten label in the room kept below the last row.
Item {
    id: canvas

    property YearFriezeModel frieze: null
    readonly property real contentHeight: frieze ? frieze.contentHeight : 44
    readonly property real trackWidth: frieze ? frieze.trackWidth : 100
    // The width of the rows' next lines, after the track.
    property real nextWidth: 130
    readonly property var months: frieze ? frieze.months : []

    height: contentHeight + 28
    clip: true

    Repeater {
        model: canvas.months
        delegate: Item {
            required property var modelData
            x: 230 + modelData.left
            width: modelData.right - modelData.left
            height: canvas.contentHeight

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
        height: canvas.contentHeight
    }

    Column {
        width: canvas.width
        spacing: 0

        Item {
            width: parent.width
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

        Repeater {
            model: canvas.frieze ? canvas.frieze.rows : null
            delegate: YearThingRow {
                frieze: canvas.frieze
                trackWidth: canvas.trackWidth
                nextWidth: canvas.nextWidth
            }
        }
    }

    Item {
        visible: canvas.frieze !== null && canvas.frieze.hasToday
        anchors.fill: parent

        Rectangle {
            x: (canvas.frieze ? canvas.frieze.todayX : 0) - 1
            y: 44
            width: 2
            height: canvas.contentHeight - 44
            color: Theme.coral
        }
        Text {
            x: (canvas.frieze ? canvas.frieze.todayX : 0) + 4
            y: canvas.contentHeight - 2
            text: Texts.plain("year.today")
            font: Theme.handFont(20, "body")
            color: Theme.coralText
            textFormat: Text.PlainText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
