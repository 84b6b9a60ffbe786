import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// One done item of the pile: badge, title, the day it was done and, on the thing's
// newest item, what comes next. A click chooses it, a double click opens the thing;
// while chosen it offers "not done" and "edit", as does its menu.
Item {
    id: row

    // The item (a DoneItemRow) as Pile.doneSections gives it.
    property var item: ({})
    // The chosen thing and its chosen done item, as the list reads them.
    property string chosenTrackerId
    property string chosenDoneItem

    readonly property bool isChosenItem: chosenDoneItem !== "" && chosenDoneItem === item.id
    readonly property bool isChosenThing: chosenTrackerId !== "" && chosenTrackerId === item.trackerId

    implicitWidth: 300
    implicitHeight: content.implicitHeight + 2 * Theme.spacingRelaxed

    Accessible.role: Accessible.ListItem
    Accessible.name: (item.doneOn || "")
    Accessible.selected: isChosenItem

    Rectangle {
        anchors.fill: parent
        radius: Theme.radiusLarge
        color: Qt.rgba(Theme.paper.r, Theme.paper.g, Theme.paper.b, 0.85)
    }
    Rectangle {
        anchors.fill: parent
        radius: Theme.radiusLarge
        color: "transparent"
        visible: row.isChosenThing
        border.width: Theme.strokeBold
        border.color: Qt.rgba(Theme.petrol.r, Theme.petrol.g, Theme.petrol.b, row.isChosenItem ? 1 : 0.35)
    }

    RowLayout {
        id: content
        x: Theme.spacingLarge
        y: Theme.spacingRelaxed
        width: row.width - 2 * Theme.spacingLarge
        spacing: Theme.spacingRelaxed

        CategoryBadge {
            Layout.alignment: Qt.AlignVCenter
            category: row.item.category || ""
            size: Theme.rowBadgeSize
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 1
            EntryTitle {
                Layout.fillWidth: true
                trackerId: row.item.trackerId || ""
                namesUser: false
                font: Theme.font("callout", Font.DemiBold)
                oneLine: true
            }
            StyledText {
                Layout.fillWidth: true
                text: row.item.doneOn || ""
                textStyle: "caption"
                color: Theme.secondaryLabel
                elide: Text.ElideRight
            }
            RunsText {
                Layout.fillWidth: true
                visible: text !== ""
                text: row.item.next || ""
                textStyle: "caption"
                weight: Font.DemiBold
                color: Theme.petrol
            }
            FirstThatFits {
                Layout.fillWidth: true
                Layout.topMargin: Theme.spacingSmall
                visible: row.isChosenItem
                Row {
                    spacing: Theme.spacingNormal
                    CardActionButton {
                        text: Texts.plain("action.notDone")
                        onClicked: Pile.markNotDone(row.item.id)
                    }
                    CardActionButton {
                        text: Texts.plain("edit.menu")
                        onClicked: AppModel.selectedTrackerId = row.item.trackerId
                    }
                }
                Column {
                    spacing: Theme.spacingNormal
                    CardActionButton {
                        text: Texts.plain("action.notDone")
                        onClicked: Pile.markNotDone(row.item.id)
                    }
                    CardActionButton {
                        text: Texts.plain("edit.menu")
                        onClicked: AppModel.selectedTrackerId = row.item.trackerId
                    }
                }
            }
        }
        Symbol {
            Layout.alignment: Qt.AlignVCenter
            name: "checkmark"
            textStyle: "caption"
            color: row.item.presumed ? Theme.tertiaryLabel : Theme.petrol
            Accessible.ignored: true
        }
    }

    ItemClicks {
        choose: () => Pile.chooseDoneItem(row.item.id)
        open: () => { AppModel.selectedTrackerId = row.item.trackerId }
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: menu.popup()
    }
    MenuOnDemand {
        id: menu
        sourceComponent: Menu {
            MenuItem {
                text: Texts.plain("action.notDone")
                onTriggered: Pile.markNotDone(row.item.id)
            }
            MenuItem {
                text: Texts.plain("edit.menu")
                onTriggered: AppModel.selectedTrackerId = row.item.trackerId
            }
        }
    }
}
