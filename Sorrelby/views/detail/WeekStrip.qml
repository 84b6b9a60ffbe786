import QtQuick
import QtQuick.Layouts
import Sorrelby

// One week of days to pick from, Monday first, between the previous and next week's
// chevrons, under the months they lie in. Draws the form state's cells; a pick writes
// the state's day.
ColumnLayout {
    id: strip

    required property ChooseDayState dayState

    spacing: Math.round(Theme.scaled(Theme.spacingHairline))

    component Chevron: Item {
        id: chevron
        property string symbol
        property string key
        signal pressed()
        implicitWidth: Math.round(Theme.scaled(28))
        implicitHeight: Math.round(Theme.scaled(44))
        Accessible.role: Accessible.Button
        Accessible.name: Texts.plain(key)
        Accessible.onPressAction: chevron.pressed()
        Symbol {
            anchors.centerIn: parent
            name: chevron.symbol
            color: Theme.petrol
            textStyle: "body"
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: chevron.pressed()
        }
    }

    StyledText {
        objectName: "weekMonths"
        Layout.fillWidth: true
        text: strip.dayState ? strip.dayState.monthsTitle : ""
        textStyle: "subheadline"
        weight: Font.DemiBold
        color: Theme.petrol
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 0

        Chevron {
            objectName: "previousWeek"
            symbol: "chevron.left"
            key: "weekStrip.previous"
            onPressed: strip.dayState.previousWeek()
        }

        Repeater {
            model: strip.dayState ? strip.dayState.cells : []
            delegate: Item {
                id: cell
                required property var modelData
                objectName: "day-" + modelData.day
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                implicitHeight: column.implicitHeight + Math.round(Theme.scaled(Theme.spacingNormal))
                opacity: modelData.isOpen ? 1 : 0.4
                enabled: modelData.isOpen
                Accessible.role: Accessible.Button
                Accessible.name: modelData.label
                Accessible.selected: modelData.isChosen
                Accessible.onPressAction: strip.dayState.shownDay = modelData.day

                Column {
                    id: column
                    anchors.centerIn: parent
                    spacing: Math.round(Theme.scaled(Theme.spacingTight))
                    StyledText {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: cell.modelData.weekday
                        textStyle: "caption2"
                        weight: Font.DemiBold
                        color: Theme.secondaryLabel
                        Accessible.ignored: true
                    }
                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: Math.round(Theme.scaled(34))
                        height: width
                        radius: width / 2
                        color: cell.modelData.isChosen ? Theme.petrol : "transparent"
                        StyledText {
                            anchors.centerIn: parent
                            text: cell.modelData.number
                            weight: cell.modelData.isChosen || cell.modelData.isToday ? Font.Bold : Font.Medium
                            color: cell.modelData.isChosen ? Theme.onColor
                                 : cell.modelData.isToday ? Theme.coralText : Theme.label
                            Accessible.ignored: true
                        }
                    }
                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: Math.round(Theme.scaled(5))
                        height: width
                        radius: width / 2
                        color: cell.modelData.isMarked ? Theme.coral : "transparent"
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: strip.dayState.shownDay = cell.modelData.day
                }
            }
        }

        Chevron {
            objectName: "nextWeek"
            symbol: "chevron.right"
            key: "weekStrip.next"
            onPressed: strip.dayState.nextWeek()
        }
    }
}
