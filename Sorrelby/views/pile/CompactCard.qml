import QtQuick
import QtQuick.Layouts
import Sorrelby

// A thing of the pile that is not highlighted: badge, title, one information line
// (with the rhythm when it fits), the sequel line of the view, a chevron, the category
// bar along the leading edge and the bookmark mark. Clicks belong to the row.
Item {
    id: card

    property string trackerId
    readonly property bool isHovered: hover.hovered

    readonly property PileCardModel pileModel: PileCardModel { trackerId: card.trackerId; dark: Theme.isDark }
    readonly property var fullLine: pileModel.fullLine
    readonly property var shortLine: pileModel.shortLine

    implicitWidth: 300
    implicitHeight: row.implicitHeight + 2 * Theme.spacingRelaxed

    Accessible.role: Accessible.Grouping

    SoftShadow {
        anchors.fill: parent
        cornerRadius: 12
        blur: card.isHovered ? 5 : 3
        strength: card.isHovered ? 0.22 : 0.08
        offsetY: card.isHovered ? 2 : 1
    }
    Rectangle {
        anchors.fill: parent
        radius: Theme.radiusLarge
        color: Qt.rgba(Theme.paper.r, Theme.paper.g, Theme.paper.b, 0.85)
    }
    // The category bar: the card's rounded leading corners, square on its other side.
    Item {
        width: 4
        height: parent.height
        clip: true
        Rectangle {
            width: 24
            height: parent.height
            radius: Theme.radiusLarge
            color: Theme.categoryColor(card.fullLine.colorKey || "")
        }
    }

    RowLayout {
        id: row
        x: Theme.spacingLarge
        y: Theme.spacingRelaxed
        width: card.width - 2 * Theme.spacingLarge
        spacing: Theme.spacingRelaxed

        CategoryBadge {
            Layout.alignment: Qt.AlignVCenter
            category: card.fullLine.category || ""
            size: Theme.rowBadgeSize
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 1
            EntryTitle {
                id: title
                Layout.fillWidth: true
                trackerId: card.trackerId
                namesUser: false
                font: Theme.font("callout", Font.DemiBold)
                oneLine: !Theme.isAccessibilitySize
            }
            FirstThatFits {
                Layout.fillWidth: true
                CompactInfoLine { info: card.fullLine }
                CompactInfoLine { info: card.shortLine }
            }
            PanelSequel {
                Layout.fillWidth: true
                trackerId: card.trackerId
                textStyle: "caption"
            }
        }
        Symbol {
            Layout.alignment: Qt.AlignVCenter
            name: "chevron.down"
            color: Theme.tertiaryLabel
            textStyle: "caption"
        }
    }

    // The bookmark mark, 34 points in from the trailing edge; it does not toggle.
    BookmarkButton {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.rightMargin: 34
        trackerId: card.trackerId
        isActive: false
        ribbonWidth: 11
        ribbonHeight: 20
    }

    HoverHandler { id: hover }
}
