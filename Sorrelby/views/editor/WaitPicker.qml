import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// How long one usually waits for an appointment: a radio group in the compact layout,
// a pop-up menu otherwise, and "add.waitHelp" under either.
ColumnLayout {
    id: picker

    required property ThingFormState form

    Layout.fillWidth: true
    spacing: Math.round(Theme.scaled(Theme.spacingNormal))

    RadioGroup {
        objectName: "waitRadios"
        visible: picker.form.isCompact
        Layout.fillWidth: true
        options: picker.form.isCompact ? picker.form.optionLists[ThingFormState.WaitOptions] : []
        accessibleName: Texts.plain("add.waitQuestion")
        onPicked: (index) => picker.form.choose(ThingFormState.WaitOptions, index, true)
    }

    PopUpPicker {
        objectName: "waitMenu"
        visible: !picker.form.isCompact
        options: !picker.form.isCompact ? picker.form.optionLists[ThingFormState.WaitOptions] : []
        accessibleName: Texts.plain("add.waitQuestion")
        onPicked: (index) => picker.form.choose(ThingFormState.WaitOptions, index, false)
    }

    StyledText {
        Layout.fillWidth: true
        text: Texts.plain("add.waitHelp")
        textStyle: "callout"
        color: Theme.secondaryLabel
        wrapMode: Text.WordWrap
    }
}
