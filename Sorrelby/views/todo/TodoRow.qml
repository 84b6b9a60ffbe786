import QtQuick
import QtQuick.Layouts
import Sorrelby

// One row of the to-do list (a delegate of TodoListModel): the thing line, and while
// the row is chosen its share and edit buttons and its card actions; the bookmark
// toggle for a thing that offers it, empty only while the pointer is over the row.
// Marking done goes through the confirmation, then completes without day or time.
Item {
    id: row

    required property string trackerId
    required property string category
    required property string categoryName
    required property string symbol
    required property string status
    required property string statusText
    required property bool bookmarkOffered
    required property bool chosen

    // True while the done confirmation is shown.
    property bool confirmsDone: false
    readonly property bool isHovered: hover.hovered
    // The keyboard walk scrolls to the row by this id.
    readonly property string walkId: trackerId

    implicitHeight: body.implicitHeight + 2 * Theme.spacingTight

    Accessible.role: Accessible.ListItem
    Accessible.name: title.Accessible.name
    Accessible.selected: row.chosen
    Accessible.selectable: true

    HoverHandler { id: hover }

    ItemClicks {
        choose: () => { AppModel.chosenTrackerId = row.trackerId }
        open: () => { AppModel.selectedTrackerId = row.trackerId }
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: menu.popup()
    }
    MenuOnDemand {
        id: menu
        objectName: "thingMenu"
        sourceComponent: ThingMenu {
            trackerId: row.trackerId
        }
    }

    ColumnLayout {
        id: body
        x: 0
        y: Theme.spacingTight
        width: row.width
        spacing: Theme.spacingNormal

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingLarge

            ThingLine {
                id: title
                Layout.fillWidth: true
                trackerId: row.trackerId
                category: row.category
                categoryName: row.categoryName
                symbol: row.symbol
                status: row.status
                statusText: row.statusText
            }
            CardButton {
                objectName: "share"
                visible: row.chosen
                symbol: "square.and.arrow.up"
                label: Texts.plain("share.menu")
                onClicked: Pile.share(row.trackerId)
            }
            CardButton {
                objectName: "edit"
                visible: row.chosen
                symbol: "pencil"
                label: Texts.plain("edit.menu")
                onClicked: Pile.edit(row.trackerId)
            }
            BookmarkButton {
                visible: row.bookmarkOffered && look.takesRoom
                trackerId: row.trackerId
                showsEmpty: row.isHovered
                isActive: true
                ribbonWidth: 11
                ribbonHeight: 20
            }
        }

        CardActions {
            objectName: "cardActions"
            Layout.fillWidth: true
            Layout.leftMargin: 40
            Layout.bottomMargin: Theme.spacingSmall
            visible: row.chosen
            trackerId: row.chosen ? row.trackerId : ""
            drags: false
            onConfirmDone: row.confirmsDone = true
        }
    }

    DoneConfirmation {
        open: row.confirmsDone
        trackerId: row.trackerId
        onConfirmed: Pile.complete(row.trackerId)
        onClosed: row.confirmsDone = false
    }
}
