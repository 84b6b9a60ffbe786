import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// For whom the thing is: a radio group in the compact layout, a pop-up menu with the
// contacts' and groups' sections otherwise; under either, while a new contact is
// chosen, its fields and, for a form opened for a group, the note naming the group.
ColumnLayout {
    id: answer

    required property ThingFormState form

    readonly property real indent: Math.round(Theme.scaled(Theme.spacingGroup))

    Layout.fillWidth: true
    spacing: Math.round(Theme.scaled(Theme.spacingNormal))

    RadioGroup {
        objectName: "forWhomRadios"
        visible: answer.form.isCompact
        Layout.fillWidth: true
        options: answer.form.isCompact ? answer.form.optionLists[ThingFormState.ForWhomOptions] : []
        accessibleName: Texts.plain("add.forWhomQuestion")
        onPicked: (index) => answer.form.choose(ThingFormState.ForWhomOptions, index, true)
    }

    PopUpPicker {
        objectName: "forWhomMenu"
        visible: !answer.form.isCompact
        options: !answer.form.isCompact ? answer.form.optionLists[ThingFormState.ForWhomMenu] : []
        accessibleName: Texts.plain("add.forWhomQuestion")
        onPicked: (index) => answer.form.choose(ThingFormState.ForWhomMenu, index, false)
    }

    GridLayout {
        visible: answer.form.isNewContact
        Layout.leftMargin: answer.indent
        Layout.fillWidth: true
        columns: 2
        rowSpacing: Math.round(Theme.scaled(Theme.spacingNormal))
        columnSpacing: Math.round(Theme.scaled(Theme.spacingNormal))

        FieldLabel { key: "contact.firstName" }
        StyledTextField {
            objectName: "newFirstName"
            Layout.fillWidth: true
            text: answer.form.newFirstName
            placeholderText: Texts.plain("add.forWhomPlaceholder")
            font: Theme.font("body")
            selectByMouse: true
            Accessible.name: Texts.plain("contact.firstName")
            onTextEdited: answer.form.newFirstName = text
        }
        FieldLabel { key: "contact.lastName" }
        StyledTextField {
            objectName: "newLastName"
            Layout.fillWidth: true
            text: answer.form.newLastName
            font: Theme.font("body")
            selectByMouse: true
            Accessible.name: Texts.plain("contact.lastName")
            onTextEdited: answer.form.newLastName = text
        }
        FieldLabel { key: "contact.location" }
        StyledTextField {
            objectName: "newLocation"
            Layout.fillWidth: true
            text: answer.form.newLocation
            placeholderText: Texts.plain("contact.locationPlaceholder")
            font: Theme.font("body")
            selectByMouse: true
            Accessible.name: Texts.plain("contact.location")
            onTextEdited: answer.form.newLocation = text
        }
    }

    StyledText {
        objectName: "newContactGroupNote"
        visible: answer.form.isNewContact && text !== ""
        Layout.leftMargin: answer.indent
        Layout.fillWidth: true
        text: answer.form.newContactGroupNote
        textStyle: "callout"
        color: Theme.secondaryLabel
        wrapMode: Text.WordWrap
    }

    component FieldLabel: StyledText {
        property string key
        Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
        text: Texts.plain(key)
        Accessible.ignored: true
    }
}
