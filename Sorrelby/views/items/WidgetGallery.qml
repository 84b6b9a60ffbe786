import QtQuick
import Sorrelby

// Every item widget over the model's things, for the view tests and the tour.
Rectangle {
    id: gallery

    readonly property var things: Items.trackerIds()
    // For the screenshots: the thing menu opened under its row, the done question asked.
    property bool opensMenu: false
    property bool asksDone: false

    onOpensMenuChanged: opensMenu ? thingMenu.popup(menuRow, 8, menuRow.height) : thingMenu.close()

    DoneConfirmation {
        objectName: "doneConfirmation"
        open: gallery.asksDone
        trackerId: "demo-plants"
        onClosed: gallery.asksDone = false
    }

    color: Theme.windowBackground
    implicitWidth: 640
    implicitHeight: column.implicitHeight + 2 * Theme.spacingGroup

    Column {
        id: column
        x: Theme.spacingGroup
        y: Theme.spacingGroup
        width: gallery.width - 2 * Theme.spacingGroup
        spacing: Theme.spacingLarge

        Repeater {
            model: gallery.things.slice(0, 4)
            EntryTitle {
                width: column.width
                trackerId: modelData
                namesUser: index % 2 === 0
            }
        }

        AccessibleRow {
            width: column.width
            spacing: Theme.spacingSmall
            LateChip { since: "2025-02-04" }
            CallChip {}
        }

        FlowLayout {
            width: column.width
            spacing: Theme.spacingNormal
            Repeater {
                model: ["health", "home", "car", "pets", "other"]
                OnceLabel { category: modelData; onBand: index % 2 === 1 }
            }
        }

        Row {
            spacing: Theme.spacingGroup
            height: 104
            NotebookMargin { height: parent.height }
            Repeater {
                model: [["mascot", 104], ["mascot-new-book", 36], ["mascot-empty-pile", 104]]
                Illustration { name: modelData[0]; width: modelData[1]; height: modelData[1] }
            }
        }

        MarginNote { text: Texts.plain("rhythm.once"); arrow: MarginNote.Left; width: column.width }
        MarginNote { text: Texts.plain("rhythm.once"); arrow: MarginNote.DownTrailing; width: column.width }
        MarginNote { text: Texts.plain("rhythm.once"); arrow: MarginNote.UpLeading; width: column.width }

        // Category badges, bookmark ribbons (active bookmarked, pale empty, still), a thing
        // with its menu on a right click, and planned clouds over and beside a band.
        Row {
            spacing: Theme.spacingRelaxed
            height: 32
            Repeater {
                model: ["health", "home", "car", "pets", "papers", "garden", "no-such-category"]
                CategoryBadge { category: modelData; size: index === 0 ? 32 : 24 }
            }
            Item { width: 12; height: 1 }
            BookmarkButton { trackerId: "demo-eyes"; ribbonWidth: 14; ribbonHeight: 20 }
            BookmarkButton { trackerId: "demo-car"; showsEmpty: true; ribbonWidth: 14; ribbonHeight: 20 }
            BookmarkButton { trackerId: "demo-eyes"; isActive: false; ribbonWidth: 14; ribbonHeight: 20 }
            BookmarkButton { trackerId: "demo-car"; isActive: false; ribbonWidth: 14; ribbonHeight: 20 }
            Ribbon { width: 14; height: 20; strokeOpacity: 0.8; fillOpacity: 0.12 }
        }

        Item {
            width: column.width
            height: 64
            Rectangle { x: 0; y: 20; width: parent.width; height: 24; color: Theme.paletteOchre; opacity: 0.5 }
            PlannedCloud { x: 8; y: 4; width: 180; height: 56; color: Theme.paletteTeal; covers: true }
            PlannedCloud { x: 204; y: 4; width: 180; height: 56; color: Theme.paletteViolet }
            PlannedCloud { x: 400; y: 14; width: 100; height: 36; color: Theme.paletteRose; covers: true }
        }

        Rectangle {
            id: menuRow
            width: column.width
            height: menuTitle.implicitHeight + 12
            radius: Theme.radiusMedium
            color: Theme.controlBackground
            Accessible.role: Accessible.ListItem
            ThingTitle { id: menuTitle; x: 8; y: 6; width: parent.width - 16; trackerId: "demo-eyes" }
            ThingMenu { id: thingMenu; trackerId: "demo-eyes" }
            TapHandler { acceptedButtons: Qt.RightButton; onTapped: (point) => thingMenu.popup(point.position.x, point.position.y) }
            Keys.onMenuPressed: thingMenu.popup(8, menuRow.height)
        }

        UpToContentHeight {
            width: column.width
            offeredHeight: 40
            StyledText { text: Texts.plain("card.call"); wrapMode: Text.WordWrap }
        }
    }
}
