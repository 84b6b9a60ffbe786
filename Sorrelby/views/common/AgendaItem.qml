import QtQuick
import QtQuick.Controls
import QtQml.Models
import Sorrelby

// Laid over a drawn agenda item (anchors.fill its parent): the 2-point "petrol" ring,
// inside the item's shape, while the model's selection is this item's, and the item's
// context menu on a right click. An item without a selection has neither.
Item {
    id: agendaItem

    // {kind, id} (see Interactions); null for an item that cannot be selected.
    property var selection: null
    // The title for "menu.open"; null leaves that entry out.
    property var title: null
    // The id of a booking's calendar event, for its "edit.menu" entry; "" for none.
    property string eventId: ""
    property real cornerRadius: 8
    readonly property bool isSelected: selection !== null
                                       && Interactions.selectedKey === selection.kind + ":" + selection.id
    // The context menu, made at its first opening (null before).
    readonly property Menu menu: menuOnDemand.menu

    anchors.fill: parent

    Rectangle {
        anchors.fill: parent
        visible: agendaItem.isSelected
        color: "transparent"
        radius: agendaItem.cornerRadius
        border.width: Theme.strokeBold
        border.color: Theme.petrol
        antialiasing: true
    }

    TapHandler {
        enabled: agendaItem.selection !== null
        acceptedButtons: Qt.RightButton
        onTapped: eventPoint => agendaItem.openMenu(eventPoint.position.x, eventPoint.position.y)
    }

    // Builds the menu from the model as it is now, and opens it at the point.
    function openMenu(x, y) {
        if (selection === null)
            return
        const entries = Interactions.menuEntries(selection, title, eventId)
        if (entries.length === 0)
            return
        menuOnDemand.active = true
        menuOnDemand.menu.entries = entries
        menuOnDemand.popup(agendaItem, x, y)
    }

    MenuOnDemand {
        id: menuOnDemand
        sourceComponent: Menu {
            id: contextMenu
            property var entries: []

            Instantiator {
                model: contextMenu.entries
                delegate: MenuItem {
                    id: entry
                    required property var modelData
                    required property int index
                    readonly property bool isDivider: modelData.role === Interactions.Divider
                    text: modelData.label
                    enabled: !isDivider
                    height: isDivider ? 9 : implicitHeight
                    contentItem: Item {
                        implicitWidth: label.implicitWidth
                        implicitHeight: label.implicitHeight
                        StyledText {
                            id: label
                            visible: !entry.isDivider
                            anchors.verticalCenter: parent.verticalCenter
                            text: entry.text
                            color: entry.modelData.role === Interactions.Destructive ? Theme.coralText : Theme.label
                        }
                        Rectangle {
                            visible: entry.isDivider
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width
                            height: Theme.strokeHairline
                            color: Theme.separator
                        }
                    }
                    onTriggered: Interactions.runMenuEntry(index)
                }
                onObjectAdded: (index, object) => contextMenu.insertItem(index, object)
                onObjectRemoved: (index, object) => contextMenu.removeItem(object)
            }
        }
    }
}
