import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// A yes-or-no answer of the thing form (the option list "recurs" or "mode"): a radio group in the
// compact layout, radio buttons in a column otherwise. Either shows the form's answer
// and asks the form for a choice.
Item {
    id: answer

    required property ThingFormState form
    // The form's option list: ThingFormState.RecursOptions or ModeOptions.
    required property int list
    // The question, the choice's hidden label.
    property string accessibleName

    readonly property var options: form.optionLists[list] || []

    Layout.fillWidth: true
    implicitWidth: form.isCompact ? group.implicitWidth : column.implicitWidth
    implicitHeight: form.isCompact ? group.implicitHeight : column.implicitHeight

    RadioGroup {
        id: group
        visible: answer.form.isCompact
        width: answer.width
        options: answer.options
        accessibleName: answer.accessibleName
        onPicked: (index) => answer.form.choose(answer.list, index, true)
    }

    Column {
        id: column
        visible: !answer.form.isCompact
        Accessible.role: Accessible.Grouping
        Accessible.name: answer.accessibleName

        Repeater {
            model: answer.options
            StyledRadioButton {
                required property var modelData
                required property int index
                objectName: "choice-" + answer.list + "-" + index
                text: modelData.label
                font: Theme.font("body")
                checkable: false
                autoExclusive: false
                checked: modelData.checked
                Accessible.name: text
                onClicked: answer.form.choose(answer.list, index, false)
            }
        }
    }
}
