import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// A closed question's answers in the compact layout: one radio button per option, on
// "paper" with a separator outline, 12 points above and below each row and a divider
// between rows. A button shows only the bound answer: a click asks for the option
// (`picked`), and what it shows comes back from `options` alone.
Rectangle {
    id: group

    // [{label, checked}], in order.
    required property var options
    // The question, for accessibility.
    property string accessibleName
    signal picked(int index)

    Layout.fillWidth: true
    implicitWidth: rows.implicitWidth + 2 * inset
    implicitHeight: rows.implicitHeight
    radius: Math.round(Theme.scaled(Theme.radiusLarge))
    color: Theme.paper
    border.width: Theme.strokeHairline
    border.color: Theme.separator
    Accessible.role: Accessible.Grouping
    Accessible.name: accessibleName

    readonly property real inset: Math.round(Theme.scaled(Theme.spacingInset))

    ColumnLayout {
        id: rows
        x: group.inset
        width: group.width - 2 * group.inset
        spacing: 0

        Repeater {
            model: group.options
            ColumnLayout {
                id: row
                required property var modelData
                required property int index
                Layout.fillWidth: true
                spacing: 0

                StyledRadioButton {
                    objectName: "radio-" + row.index
                    Layout.fillWidth: true
                    topPadding: Math.round(Theme.scaled(Theme.spacingLarge))
                    bottomPadding: Math.round(Theme.scaled(Theme.spacingLarge))
                    text: row.modelData.label
                    font: Theme.font("body")
                    // The form decides what is chosen: a click changes nothing here.
                    checkable: false
                    autoExclusive: false
                    checked: row.modelData.checked
                    Accessible.name: text
                    onClicked: group.picked(row.index)
                }
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: Theme.strokeHairline
                    color: Theme.separator
                    visible: row.index < group.options.length - 1
                }
            }
        }
    }
}
