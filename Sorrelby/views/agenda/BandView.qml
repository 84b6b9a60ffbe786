import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Sorrelby

// One band of the agenda, in one of three modes:
// - Band: a rounded bar over its days, in its category's colour (a late band in
//   coral), stronger while soon, dashed and faint for a coming cycle, its ends left
//   open where it goes on beyond the shown days; the title, the once label and, when
//   bookmarked, the ribbon;
// - Chip: the category badge and the title on a capsule at the width it is given;
// - Icon: the category badge alone.
// The band is an agenda item: its ring and menu, a click chooses it, a double click
// opens its thing.
Item {
    id: bandView

    enum Mode { Band, Chip, Icon }

    // A band's map (the lane's roles, or AgendaBands' fields).
    property var band: ({})
    property int mode: BandView.Band
    readonly property bool hovered: hover.hovered

    readonly property bool isLate: band.style === BandStyle.Late
    readonly property color tint: isLate ? Theme.coral : Theme.categoryColor(band.colorKey || "")
    readonly property real fillOpacity: band.isProjected ? 0.08 : isLate ? 0.9 : band.isSoon ? 0.5 : 0.24
    readonly property color textColor: isLate ? Theme.onCoral : Theme.label
    readonly property real leftRadius: mode === BandView.Band && band.continuesBefore ? 0 : height / 2
    readonly property real rightRadius: mode === BandView.Band && band.continuesAfter ? 0 : height / 2

    implicitHeight: Math.round(Theme.scaled(20))
    implicitWidth: mode === BandView.Icon ? height : 120

    Accessible.role: Accessible.Button
    Accessible.name: band.title || ""
    ToolTip.visible: hovered && mode !== BandView.Band && (band.title || "") !== ""
    ToolTip.text: band.title || ""
    ToolTip.delay: 600

    HoverHandler { id: hover }

    // The bar's outline, its ends round or open.
    function barPath(w, h, rl, rr) {
        let p = "M " + rl + " 0 L " + (w - rr) + " 0 "
        if (rr > 0)
            p += "A " + rr + " " + rr + " 0 0 1 " + (w - rr) + " " + h + " "
        else
            p += "L " + w + " 0 L " + w + " " + h + " "
        p += "L " + rl + " " + h + " "
        if (rl > 0)
            p += "A " + rl + " " + rl + " 0 0 1 " + rl + " 0 "
        else
            p += "L 0 " + h + " L 0 0 "
        return p + "Z"
    }

    Shape {
        id: bar
        visible: bandView.mode !== BandView.Icon
        anchors.fill: parent
        ShapePath {
            fillColor: Qt.rgba(bandView.tint.r, bandView.tint.g, bandView.tint.b, bandView.fillOpacity)
            strokeColor: Qt.rgba(bandView.tint.r, bandView.tint.g, bandView.tint.b,
                                 bandView.band.isProjected ? 0.7 : bandView.isLate ? 0 : 0.55)
            strokeWidth: Theme.strokeHairline
            strokeStyle: bandView.band.isProjected ? ShapePath.DashLine : ShapePath.SolidLine
            dashPattern: [3, 2]
            PathSvg {
                path: bandView.barPath(Math.max(bar.width, 1), Math.max(bar.height, 1),
                                       Math.min(bandView.leftRadius, bar.width / 2),
                                       Math.min(bandView.rightRadius, bar.width / 2))
            }
        }
    }

    Row {
        id: content
        visible: bandView.mode !== BandView.Icon
        anchors.verticalCenter: parent.verticalCenter
        x: bandView.mode === BandView.Chip ? 3 : Math.max(bandView.leftRadius, 6)
        width: parent.width - x - Math.max(bandView.rightRadius, 6) - (ribbon.visible ? ribbon.width + 2 : 0)
        spacing: Theme.spacingTight
        clip: true

        CategoryBadge {
            visible: bandView.mode === BandView.Chip
            anchors.verticalCenter: parent.verticalCenter
            category: bandView.band.category || ""
            size: Math.round(Theme.scaled(16))
        }
        Symbol {
            visible: bandView.mode === BandView.Band && bandView.band.style === BandStyle.Call
            anchors.verticalCenter: parent.verticalCenter
            name: "phone.fill"
            textStyle: "caption2"
            color: bandView.textColor
        }
        StyledText {
            id: titleText
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, content.width - (once.visible ? once.width + 4 : 0)
                            - (bandView.mode === BandView.Chip ? Theme.scaled(20) : 0))
            text: bandView.band.title || ""
            textStyle: "caption"
            weight: Font.DemiBold
            elide: Text.ElideRight
            maximumLineCount: 1
            color: bandView.textColor
        }
        OnceLabel {
            id: once
            visible: bandView.band.once === true && bandView.mode === BandView.Band
            anchors.verticalCenter: parent.verticalCenter
            category: bandView.band.category || ""
            onBand: true
        }
    }

    Ribbon {
        id: ribbon
        visible: bandView.band.isBookmarked === true && bandView.mode === BandView.Band
        anchors.right: parent.right
        anchors.rightMargin: Math.max(bandView.rightRadius - 4, 4)
        anchors.top: parent.top
        width: 7
        height: Math.round(parent.height * 0.7)
        color: bandView.isLate ? Theme.onCoral : Theme.coral
    }

    CategoryBadge {
        visible: bandView.mode === BandView.Icon
        anchors.centerIn: parent
        category: bandView.band.category || ""
        size: Math.round(Theme.scaled(16))
    }

    // A thing's band is dragged onto the week (not from the pile).
    Loader {
        anchors.fill: parent
        active: bandView.visible && (bandView.band.trackerId || "") !== ""
        sourceComponent: WeekDrag {
            trackerId: bandView.band.trackerId || ""
            fromPanel: false
        }
    }

    AgendaItem {
        selection: bandView.band.trackerId ? { kind: "band", id: bandView.band.trackerId } : null
        title: bandView.band.title || null
        cornerRadius: bandView.height / 2
    }
    ItemClicks {
        choose: () => { Interactions.select({ kind: "band", id: bandView.band.trackerId }) }
        open: () => { AppModel.selectedTrackerId = bandView.band.trackerId }
    }
}
