import QtQuick
import QtQuick.Controls
import Sorrelby

// A category's colour: a swatch that opens a menu of the ten palette colours, each a
// coloured dot with its name. A key outside the palette shows as slate.
Item {
    id: button

    // The chosen palette key.
    property string selection
    // The swatch's diameter, growing with the text size.
    readonly property real size: Math.round(Theme.scaled(22))

    // The user chose a colour.
    signal chosen(string key)

    implicitWidth: size
    implicitHeight: size
    activeFocusOnTab: true

    Accessible.role: Accessible.ButtonMenu
    Accessible.name: Texts.plain("types.color")
    Accessible.description: Texts.plain("palette." + selection)
    Accessible.onPressAction: open()

    function open() {
        menu.popup(button, 0, button.height + 4)
    }

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Theme.categoryColor(button.selection)
        border.width: Theme.strokeHairline
        border.color: Theme.separator
    }
    // The keyboard focus ring.
    Rectangle {
        visible: button.activeFocus
        anchors.fill: parent
        anchors.margins: -Theme.focusRingOffset
        radius: width / 2
        color: "transparent"
        border.width: Theme.strokeBold
        border.color: Theme.petrol
    }

    HoverHandler { cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: button.open() }
    Keys.onSpacePressed: open()

    Menu {
        id: menu
        objectName: "paletteMenu"
        title: Texts.plain("types.color")

        Instantiator {
            model: TypesSheets.paletteKeys
            delegate: MenuItem {
                id: entry
                required property string modelData
                objectName: "palette." + modelData
                text: Texts.plain("palette." + modelData)
                checkable: true
                checked: button.selection === modelData
                contentItem: Row {
                    spacing: Theme.spacingNormal
                    Symbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "circle.fill"
                        color: Theme.categoryColor(entry.modelData)
                    }
                    StyledText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: entry.text
                    }
                    Symbol {
                        visible: entry.checked
                        anchors.verticalCenter: parent.verticalCenter
                        name: "checkmark"
                        textStyle: "footnote"
                        color: Theme.secondaryLabel
                    }
                }
                indicator: null
                onTriggered: button.chosen(modelData)
            }
            onObjectAdded: (index, object) => menu.insertItem(index, object)
            onObjectRemoved: (index, object) => menu.removeItem(object)
        }
    }
}
