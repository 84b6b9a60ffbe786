import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// A pop-up menu of one answer at its natural size: the button shows the checked
// option, the menu lists them all with a radio ring, filled at the chosen one. Rows may be
// headings ({heading: true}) or dividers ({divider: true}). Choosing asks for it (`picked`); what is checked comes
// back from `options` alone.
Button {
    id: picker

    // [{label, checked, heading, divider}], in order.
    required property var options
    // The hidden label: the question, read by accessibility.
    property string accessibleName
    signal picked(int index)

    readonly property string shownText: {
        for (let i = 0; i < options.length; ++i) {
            if (options[i].checked)
                return options[i].label
        }
        return ""
    }

    font: Theme.font("body")
    leftPadding: Math.round(Theme.scaled(Theme.spacingRelaxed))
    rightPadding: Math.round(Theme.scaled(Theme.spacingNormal))
    topPadding: Math.round(Theme.scaled(5))
    bottomPadding: Math.round(Theme.scaled(5))
    Accessible.role: Accessible.ComboBox
    Accessible.name: accessibleName
    Accessible.description: shownText

    contentItem: RowLayout {
        spacing: Math.round(Theme.scaled(Theme.spacingNormal))
        StyledText {
            text: picker.shownText
            color: picker.enabled ? Theme.label : Theme.tertiaryLabel
        }
        Symbol {
            name: "chevron.down"
            textStyle: "caption"
            color: Theme.secondaryLabel
        }
    }

    background: Rectangle {
        radius: Theme.controlRadius
        color: Theme.controlBackground
        border.width: picker.visualFocus || menu.opened ? 2 : 1
        border.color: picker.visualFocus || menu.opened ? Theme.petrol : Theme.separator
        opacity: picker.enabled ? 1 : 0.6
    }

    onClicked: menu.open()

    Menu {
        id: menu
        y: picker.height + 2

        Instantiator {
            model: picker.options
            delegate: ChoiceMenuItem {
                id: item
                required property var modelData
                required property int index
                readonly property bool isDivider: modelData.divider === true
                text: isDivider ? "" : modelData.label
                enabled: !isDivider && modelData.heading !== true
                checkable: !isDivider && modelData.heading !== true
                checked: modelData.checked
                height: isDivider ? Math.round(Theme.scaled(9)) : implicitHeight
                font: modelData.heading === true ? Theme.font("caption", Font.DemiBold) : Theme.font("body")
                Accessible.name: text
                onTriggered: {
                    picker.picked(index)
                    item.checked = Qt.binding(() => item.modelData.checked)
                }
                Rectangle {
                    visible: item.isDivider
                    anchors.verticalCenter: parent.verticalCenter
                    x: Theme.spacingSmall
                    width: parent.width - 2 * Theme.spacingSmall
                    height: Theme.strokeHairline
                    color: Theme.separator
                }
            }
            onObjectAdded: (index, object) => menu.insertItem(index, object)
            onObjectRemoved: (index, object) => menu.removeItem(object)
        }
    }
}
