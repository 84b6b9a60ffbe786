import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// The contact editor: first and last name, place, how reminders are sent and the
// groups, with Save (Return, only with a first name), Cancel (Escape) and, for an
// existing contact, Delete behind a confirmation that counts the contact's things.
// It draws its ContactEditor and goes by itself once its sheet is no longer asked for.
SheetFrame {
    id: sheet

    required property ContactEditor editor

    sheetWidth: 460 - 2 * 24
    padding: Theme.spacingPage

    onOpened: {
        editor.load()
        firstNameField.forceActiveFocus()
    }
    onClosed: {
        // Gone another way than its buttons: nothing is written.
        if (ContactSheetRequests.contactSheetAsked)
            editor.cancel()
    }

    Connections {
        target: ContactSheetRequests
        function onContactSheetAskedChanged() {
            if (!ContactSheetRequests.contactSheetAsked) {
                confirmation.close()
                sheet.close()
            }
        }
    }

    ColumnLayout {
        implicitWidth: sheet.sheetWidth
        width: parent ? parent.width : implicitWidth
        spacing: Theme.spacingGroup

        Text {
            objectName: "sheetTitle"
            Layout.fillWidth: true
            text: sheet.editor.title
            font: Theme.titleFont(20, "title2")
            color: Theme.label
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        GridLayout {
            Layout.fillWidth: true
            columns: 2
            columnSpacing: Theme.spacingLarge
            rowSpacing: Theme.spacingNormal

            StyledText { text: Texts.plain("contact.firstName") }
            StyledTextField {
                id: firstNameField
                objectName: "firstNameField"
                Layout.fillWidth: true
                text: sheet.editor.firstName
                font: Theme.font("body")
                selectByMouse: true
                Accessible.name: Texts.plain("contact.firstName")
                onTextEdited: sheet.editor.firstName = text
            }
            StyledText { text: Texts.plain("contact.lastName") }
            StyledTextField {
                objectName: "lastNameField"
                Layout.fillWidth: true
                text: sheet.editor.lastName
                font: Theme.font("body")
                selectByMouse: true
                Accessible.name: Texts.plain("contact.lastName")
                onTextEdited: sheet.editor.lastName = text
            }
            StyledText { text: Texts.plain("contact.location") }
            StyledTextField {
                objectName: "locationField"
                Layout.fillWidth: true
                text: sheet.editor.location
                placeholderText: Texts.plain("contact.locationPlaceholder")
                font: Theme.font("body")
                selectByMouse: true
                Accessible.name: Texts.plain("contact.location")
                onTextEdited: sheet.editor.location = text
            }
            StyledText { text: Texts.plain("contact.reminders") }
            StyledComboBox {
                id: modes
                objectName: "remindersPicker"
                Layout.fillWidth: true
                readonly property var values: ["individual", "digest", "off"]
                model: [Texts.plain("contact.remindersIndividual"), Texts.plain("contact.remindersDigest"),
                        Texts.plain("contact.remindersOff")]
                currentIndex: Math.max(0, values.indexOf(sheet.editor.notifyMode))
                font: Theme.font("body")
                Accessible.name: Texts.plain("contact.reminders")
                onActivated: index => sheet.editor.notifyMode = values[index]
            }
        }

        ColumnLayout {
            objectName: "groupsSection"
            Layout.fillWidth: true
            visible: sheet.editor.groups.length > 0
            spacing: Theme.spacingHairline
            StyledText {
                text: Texts.plain("contact.groups")
                textStyle: "headline"
                Accessible.role: Accessible.Heading
            }
            Repeater {
                model: sheet.editor.groups
                StyledCheckBox {
                    required property var modelData
                    objectName: "group." + modelData.groupId
                    text: modelData.name
                    font: Theme.font("body")
                    checked: sheet.editor.groupIds.indexOf(modelData.groupId) >= 0
                    onToggled: sheet.editor.setGroup(modelData.groupId, checked)
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingNormal
            ActionButton {
                objectName: "deleteButton"
                visible: sheet.editor.exists
                answerRole: "destructive"
                text: Texts.plain("contact.delete")
                onClicked: confirmation.open()
            }
            Item { Layout.fillWidth: true }
            ActionButton {
                objectName: "cancelButton"
                answerRole: "cancel"
                text: Texts.plain("add.cancel")
                onClicked: sheet.editor.cancel()
            }
            ActionButton {
                objectName: "saveButton"
                answerRole: "default"
                enabled: sheet.editor.canSave
                text: Texts.plain("edit.save")
                onClicked: sheet.editor.save()
            }
        }
    }

    Alert {
        id: confirmation
        objectName: "deleteConfirmation"
        parent: Overlay.overlay
        title: sheet.editor.deleteTitle
        message: sheet.editor.deleteMessage
        buttons: [{text: Texts.plain("add.cancel"), role: "cancel"},
                  {text: Texts.plain("contact.delete"), role: "destructive"}]
        onAnswered: index => { if (index === 1) sheet.editor.confirmDelete() }
    }
}
