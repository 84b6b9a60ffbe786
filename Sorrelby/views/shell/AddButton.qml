import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// The tool bar's way to add: the button adds a thing to follow; its arrow's menu adds a
// thing or a calendar event. The menus carry the shortcuts, not this button.
RowLayout {
    id: addButton

    spacing: 0

    StyledToolButton {
        id: primary
        objectName: "addButton"
        focusPolicy: Qt.StrongFocus
        text: Texts.plain("add.button")
        font: Theme.font("body")
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: Texts.plain("add.choose")
        Accessible.role: Accessible.Button
        Accessible.name: text
        Accessible.description: ToolTip.text

        contentItem: RowLayout {
            spacing: Math.round(Theme.scaled(Theme.spacingTight))
            Symbol { name: "plus"; color: Theme.petrol; textStyle: "body" }
            Text {
                text: primary.text
                font: primary.font
                color: Theme.label
                textFormat: Text.PlainText
            }
        }

        onClicked: AppModel.isAdding = true
    }

    StyledToolButton {
        id: arrow
        objectName: "addMenuButton"
        focusPolicy: Qt.StrongFocus
        Layout.preferredWidth: Math.round(Theme.scaled(20))
        leftPadding: Theme.spacingHairline
        rightPadding: Theme.spacingHairline
        Accessible.role: Accessible.ButtonMenu
        Accessible.name: Texts.plain("add.choose")

        contentItem: Symbol { name: "chevron.down"; color: Theme.secondaryLabel; textStyle: "caption1" }

        onClicked: addMenu.open()

        Menu {
            id: addMenu
            objectName: "addMenu"
            y: arrow.height

            MenuItem {
                objectName: "newTrackerItem"
                text: Texts.plain("menu.newTracker")
                icon.source: "image://icon/checklist?color=" + encodeURIComponent(Theme.label.toString())
                onTriggered: AppModel.isAdding = true
            }
            MenuItem {
                objectName: "newEventItem"
                text: Texts.plain("menu.newEvent")
                icon.source: "image://icon/calendar.badge.plus?color=" + encodeURIComponent(Theme.label.toString())
                onTriggered: AppModel.startNewEvent()
            }
        }
    }
}
