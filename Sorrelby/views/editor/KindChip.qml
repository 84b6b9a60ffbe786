import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// One chip of the kind filters: a capsule toggle tinted "accentFill", its symbol in
// its colour (or the secondary one) before its title. A click only asks (`clicked`):
// its look follows the selection the sheet gives back.
Button {
    id: chip

    property string symbol
    // A palette key; empty: the secondary colour.
    property string colorName
    property bool isSelected

    checkable: false
    font: Theme.font("callout", Font.DemiBold)
    leftPadding: Math.round(Theme.scaled(Theme.spacingRelaxed))
    rightPadding: Math.round(Theme.scaled(Theme.spacingRelaxed))
    topPadding: Math.round(Theme.scaled(Theme.spacingTight))
    bottomPadding: Math.round(Theme.scaled(Theme.spacingTight))
    Accessible.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: isSelected

    contentItem: RowLayout {
        spacing: 5
        Symbol {
            visible: chip.symbol !== ""
            name: chip.symbol
            textStyle: "callout"
            color: chip.isSelected ? Theme.onAccentFill
                                   : chip.colorName !== "" ? Theme.categoryColor(chip.colorName) : Theme.secondaryLabel
        }
        Text {
            text: chip.text
            font: chip.font
            textFormat: Text.PlainText
            color: chip.isSelected ? Theme.onAccentFill : Theme.label
        }
    }

    background: Rectangle {
        radius: height / 2
        color: chip.isSelected ? Theme.accentFill : Qt.rgba(Theme.accentFill.r, Theme.accentFill.g, Theme.accentFill.b, 0.1)
        border.width: chip.visualFocus ? 2 : 0
        border.color: Theme.petrol
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.label
            opacity: chip.down ? 0.12 : chip.hovered ? 0.05 : 0
        }
    }
}
