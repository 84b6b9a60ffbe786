import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// A labelled picker of a settings form. Its rows are OptionRows: option rows
// can be chosen; header and separator rows only group them and cannot be.
// It shows the option whose value is `value`, and tells `picked` with the value of
// the option the user chooses (the model then sets `value`). The label and the box are
// anchored, not laid out: a row layout left them where a first, narrower pass put them
// (the label three lines tall, the box a line lower) once the row had its width.
Item {
    id: picker

    property string label
    property var rows: []
    property string value

    signal picked(string value)

    function indexOf(value) {
        for (let i = 0; i < rows.length; ++i) {
            if (rows[i].kind === PickerRow.Option && rows[i].value === value)
                return i
        }
        return -1
    }

    Layout.fillWidth: true
    implicitWidth: label.implicitWidth + 12 + box.width
    implicitHeight: Math.max(label.implicitHeight, box.implicitHeight)

    SettingsRowLabel {
        id: label
        anchors.left: parent.left
        anchors.right: box.left
        anchors.rightMargin: Theme.spacingLarge
        text: picker.label
    }

    StyledComboBox {
        id: box
        objectName: "box"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(Math.max(implicitWidth, 120), 300)
        sizesToWidestChoice: true
        model: picker.rows
        textRole: "text"
        currentIndex: picker.indexOf(picker.value)
        displayText: currentIndex >= 0 ? picker.rows[currentIndex].text : ""
        font: Theme.font("body")
        Accessible.name: picker.label

        onActivated: function(index) {
            const row = picker.rows[index]
            if (row && row.kind === PickerRow.Option && row.value !== picker.value)
                picker.picked(row.value)
            // The shown option is the model's, whatever was pressed.
            currentIndex = Qt.binding(function() { return picker.indexOf(picker.value) })
        }

        delegate: ItemDelegate {
            id: row
            required property var modelData
            required property int index
            width: box.popup.width
            enabled: modelData.kind === PickerRow.Option
            highlighted: box.highlightedIndex === index
            padding: modelData.kind === PickerRow.Separator ? 0 : 6
            leftPadding: modelData.kind === PickerRow.Option && picker.hasHeaders ? 22 : 10
            implicitHeight: modelData.kind === PickerRow.Separator ? 9 : implicitContentHeight + topPadding + bottomPadding
            contentItem: Item {
                implicitWidth: caption.implicitWidth
                implicitHeight: row.modelData.kind === PickerRow.Separator ? 1 : caption.implicitHeight
                Rectangle {
                    visible: row.modelData.kind === PickerRow.Separator
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    height: Theme.strokeHairline
                    color: Theme.separator
                }
                StyledText {
                    id: caption
                    visible: row.modelData.kind !== PickerRow.Separator
                    width: parent.width
                    text: row.modelData.text
                    elide: Text.ElideRight
                    textStyle: row.modelData.kind === PickerRow.Header ? "subheadline" : "body"
                    weight: row.modelData.kind === PickerRow.Header ? Font.DemiBold : -1
                    color: row.modelData.kind === PickerRow.Header ? Theme.secondaryLabel
                         : row.highlighted ? Theme.onAccentFill : Theme.label
                }
            }
            Accessible.name: modelData.text
        }
    }

    readonly property bool hasHeaders: {
        for (let i = 0; i < rows.length; ++i) {
            if (rows[i].kind === PickerRow.Header)
                return true
        }
        return false
    }
}
