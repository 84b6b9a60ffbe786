import QtQuick
import Sorrelby

// Every item widget over the model's things, for the view tests and the tour.
Rectangle {
    id: gallery

    readonly property var things: Items.trackerIds()

    color: Theme.windowBackground
    implicitWidth: 640
    implicitHeight: column.implicitHeight + 32

    Column {
        id: column
        x: 16
        y: 16
        width: gallery.width - 32
        spacing: 12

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
            spacing: 6
            LateChip { since: "2025-02-04" }
            CallChip {}
        }

        FlowLayout {
            width: column.width
            spacing: 8
            Repeater {
                model: ["health", "home", "car", "pets", "other"]
                OnceLabel { category: modelData; onBand: index % 2 === 1 }
            }
        }

        Row {
            spacing: 16
            height: 104
            NotebookMargin { height: parent.height }
            Repeater {
                model: [["mascot", 104], ["mascot-new-book", 36], ["mascot-empty-pile", 104]]
                Illustration { name: modelData[0]; width: modelData[1]; height: modelData[1] }
            }
        }

        MarginNote { text: Texts.plain("rhythm.once"); arrow: "left"; width: column.width }
        MarginNote { text: Texts.plain("rhythm.once"); arrow: "downTrailing"; width: column.width }
        MarginNote { text: Texts.plain("rhythm.once"); arrow: "upLeading"; width: column.width }

        UpToContentHeight {
            width: column.width
            offeredHeight: 40
            StyledText { text: Texts.plain("card.call"); wrapMode: Text.Wrap }
        }
    }
}
