import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// The thing's kind as a pull-down: its symbol in the kind's palette colour (with the
// guess badge at its bottom corner while the kind is the assistant's guess) and its
// name; the menu lists every kind with a check at the current one, then adds or
// manages categories.
Button {
    id: kindMenu

    required property ThingFormState form

    objectName: "kindMenu"
    font: Theme.font("body")
    leftPadding: Math.round(Theme.scaled(Theme.spacingNormal))
    rightPadding: Math.round(Theme.scaled(Theme.spacingNormal))
    topPadding: Math.round(Theme.scaled(Theme.spacingTight))
    bottomPadding: Math.round(Theme.scaled(Theme.spacingTight))
    Accessible.role: Accessible.ButtonMenu
    Accessible.name: Texts.plain("add.kindMenu")
    Accessible.description: form.categoryName

    HoverHandler { id: hover }
    ToolTip.visible: hover.hovered && !menu.opened
    ToolTip.text: Texts.plain("add.kindMenu")
    ToolTip.delay: 600

    contentItem: RowLayout {
        spacing: Math.round(Theme.scaled(Theme.spacingSmall))
        Item {
            implicitWidth: icon.width
            implicitHeight: icon.height
            Symbol {
                id: icon
                name: kindMenu.form.categorySymbol
                color: Theme.categoryColor(kindMenu.form.categoryColorKey)
            }
            GuessBadge {
                objectName: "kindGuessBadge"
                visible: kindMenu.form.isCategoryGuessed
                textStyle: "caption2"
                x: icon.width - width / 2 + 5
                y: icon.height - height / 2 + 4
            }
        }
        StyledText {
            text: kindMenu.form.categoryName
            color: Theme.petrol
        }
        Symbol {
            name: "chevron.down"
            textStyle: "caption"
            color: Theme.petrol
        }
    }

    background: Rectangle {
        radius: Math.round(Theme.scaled(7))
        color: Theme.controlBackground
        border.width: kindMenu.visualFocus || menu.opened ? 2 : 1
        border.color: kindMenu.visualFocus || menu.opened ? Theme.petrol : Theme.separator
    }

    onClicked: menu.open()

    Menu {
        id: menu
        y: kindMenu.height + 2

        Instantiator {
            model: kindMenu.form.optionLists[ThingFormState.KindOptions]
            delegate: ChoiceMenuItem {
                id: item
                required property var modelData
                required property int index
                text: modelData.label
                checkable: true
                checked: modelData.checked
                icon.source: "image://icon/" + modelData.symbol + "?color=" + encodeURIComponent(Theme.label.toString())
                font: Theme.font("body")
                Accessible.name: text
                onTriggered: {
                    kindMenu.form.choose(ThingFormState.KindOptions, index, false)
                    item.checked = Qt.binding(() => item.modelData.checked)
                }
            }
            onObjectAdded: (index, object) => menu.insertItem(index, object)
            onObjectRemoved: (index, object) => menu.removeItem(object)
        }
        MenuSeparator {}
        MenuItem {
            objectName: "addKind"
            text: Texts.plain("types.addMenu")
            font: Theme.font("body")
            onTriggered: TypesSheetRequests.open(TypesSheetRequests.NewCategory)
        }
        MenuItem {
            objectName: "manageKinds"
            text: Texts.plain("types.manage")
            font: Theme.font("body")
            onTriggered: TypesSheetRequests.open(TypesSheetRequests.ManageCategories)
        }
    }
}
