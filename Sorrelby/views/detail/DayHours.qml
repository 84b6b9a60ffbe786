import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// The hours of the form state's shown day: a free hour is a button that picks it, an
// hour that is not free lists the blocks that start in it. A divider after each row.
ColumnLayout {
    id: hours

    required property ChooseDayState dayState

    spacing: 0

    Repeater {
        model: hours.dayState ? hours.dayState.rows : []
        delegate: ColumnLayout {
            id: hourRow
            required property var modelData
            objectName: "hour-" + modelData.hour
            Layout.fillWidth: true
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: Math.round(Theme.scaled(Theme.spacingSmall))
                Layout.bottomMargin: Math.round(Theme.scaled(Theme.spacingSmall))
                spacing: Math.round(Theme.scaled(Theme.spacingLarge))
                opacity: hourRow.modelData.opacity

                StyledText {
                    Layout.preferredWidth: Math.round(Theme.scaled(44))
                    Layout.alignment: Qt.AlignVCenter
                    text: hourRow.modelData.label
                    textStyle: "caption"
                    color: Theme.secondaryLabel
                    Accessible.ignored: hourRow.modelData.isFree
                }

                Button {
                    id: free
                    objectName: "free-" + hourRow.modelData.hour
                    readonly property color tint: Theme.categoryColor(hours.dayState.colorKey)
                    visible: hourRow.modelData.isFree
                    Layout.fillWidth: true
                    padding: Math.round(Theme.scaled(Theme.spacingSmall))
                    leftPadding: Math.round(Theme.scaled(Theme.spacingRelaxed))
                    Accessible.name: hourRow.modelData.accessibleName
                    onClicked: hours.dayState.pick(hourRow.modelData.hour * 60)
                    contentItem: RowLayout {
                        spacing: Math.round(Theme.scaled(Theme.spacingSmall))
                        Symbol {
                            name: "plus"
                            color: free.tint
                            textStyle: "callout"
                        }
                        StyledText {
                            Layout.fillWidth: true
                            text: hourRow.modelData.time
                            textStyle: "callout"
                            weight: Font.DemiBold
                            color: free.tint
                        }
                    }
                    background: Rectangle {
                        radius: Math.round(Theme.scaled(7))
                        color: Qt.rgba(free.tint.r, free.tint.g, free.tint.b,
                                       free.down ? 0.22 : free.hovered ? 0.14 : 0.08)
                        border.width: Theme.strokeHairline
                        border.color: Qt.rgba(free.tint.r, free.tint.g, free.tint.b, 0.45)
                        Behavior on color { ColorAnimation { duration: Theme.hover.duration } }
                    }
                }

                ColumnLayout {
                    visible: !hourRow.modelData.isFree
                    Layout.fillWidth: true
                    Layout.minimumHeight: Math.round(Theme.scaled(34))
                    spacing: Math.round(Theme.scaled(Theme.spacingTight))
                    Repeater {
                        model: hourRow.modelData.blocks
                        delegate: TakenBlock {
                            required property var modelData
                            Layout.fillWidth: true
                            block: modelData
                        }
                    }
                }
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: Theme.strokeHairline
                color: Theme.separator
            }
        }
    }
}
