import QtQuick
import Sorrelby

// One thing under the twelve months: its badge, title, bookmark and due text, its
// track, then what comes next (coral while it is late). A click chooses the thing, a
// double click opens its detail.
Item {
    id: row

    required property string trackerId
    required property string category
    required property string colorKey
    required property string dueText
    required property string nextText
    required property bool isLate
    required property var bars
    required property bool hasMarker
    required property real markerX
    property YearFriezeModel frieze: null
    property real trackWidth: 100
    // The next line's column, 130 wide unless the frieze gives it more.
    property real nextWidth: 130

    width: 230 + trackWidth + nextWidth
    height: 48
    objectName: "yearRow." + trackerId

    Item {
        id: thingColumn
        width: 230
        height: parent.height
        clip: true

        CategoryBadge {
            id: badge
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            category: row.category
            size: 26
        }

        Column {
            x: badge.x + badge.width + 10
            width: thingColumn.width - x - 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 1

            // One line: the title, then for whom, each elided before the bookmark.
            Row {
                id: titleLine
                readonly property string chip: Items.entryChip(row.trackerId, false)
                spacing: Theme.spacingSmall
                width: parent.width

                ThingTitle {
                    id: title
                    width: Math.min(implicitWidth, titleLine.width - bookmark.width - titleLine.spacing
                                    - (chip.visible ? Math.min(chip.implicitWidth, titleLine.width / 3) + titleLine.spacing : 0))
                    trackerId: row.trackerId
                    font: Theme.font("callout", Font.DemiBold)
                    wrapMode: Text.NoWrap
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
                Rectangle {
                    id: chip
                    visible: titleLine.chip !== ""
                    anchors.verticalCenter: title.verticalCenter
                    implicitWidth: chipName.implicitWidth + 12
                    width: Math.min(implicitWidth, titleLine.width - title.width - bookmark.width - 2 * titleLine.spacing)
                    height: chipName.implicitHeight + 2
                    radius: height / 2
                    color: Qt.rgba(Theme.coral.r, Theme.coral.g, Theme.coral.b, 0.15)

                    StyledText {
                        id: chipName
                        x: Theme.spacingSmall
                        width: parent.width - 2 * Theme.spacingSmall
                        anchors.verticalCenter: parent.verticalCenter
                        text: titleLine.chip
                        textStyle: "caption"
                        color: Theme.coralText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
                BookmarkButton {
                    id: bookmark
                    anchors.verticalCenter: parent.verticalCenter
                    trackerId: row.trackerId
                    showsEmpty: false
                    ribbonWidth: 9
                    ribbonHeight: 16
                    isActive: true
                }
            }

            StyledText {
                width: parent.width
                text: row.dueText
                textStyle: "caption"
                color: Theme.secondaryLabel
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }
    }

    YearTrack {
        x: 230
        width: row.trackWidth
        height: 48
        bars: row.bars
        hasMarker: row.hasMarker
        markerX: row.markerX
        color: Theme.categoryColor(row.colorKey)
    }

    StyledText {
        objectName: "yearNext"
        x: 230 + row.trackWidth
        width: row.nextWidth
        leftPadding: Theme.spacingRelaxed
        anchors.verticalCenter: parent.verticalCenter
        text: row.nextText
        textStyle: "caption"
        weight: Font.Medium
        color: row.isLate ? Theme.coralText : Theme.secondaryLabel
        maximumLineCount: 1
        // Every next phrase ends with its day ("En retard depuis le 19 févr."): a column
        // too narrow for the whole phrase cuts the words before the day, never the day.
        elide: Text.ElideLeft
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: Theme.strokeHairline
        color: Qt.rgba(Theme.secondaryLabel.r, Theme.secondaryLabel.g, Theme.secondaryLabel.b, 0.08)
    }

    ItemClicks {
        choose: () => { if (row.frieze) row.frieze.chooseThing(row.trackerId) }
        open: () => { if (row.frieze) row.frieze.openThing(row.trackerId) }
    }
}
