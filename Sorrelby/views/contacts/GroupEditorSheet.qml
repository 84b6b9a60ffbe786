import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// The group editor: its name and its members, with Save (Return, only with a name),
// Cancel (Escape) and, for an existing group (built-in ones too), Delete behind a
// confirmation. It draws its GroupEditor and goes by itself once its sheet is no
// longer asked for.
SheetFrame {
    id: sheet

    required property GroupEditor editor

    sheetWidth: 460 - 2 * 24
    padding: Theme.spacingPage

    onOpened: {
        editor.load()
        nameField.forceActiveFocus()
    }
    onClosed: {
        if (ContactSheetRequests.groupSheetAsked)
            editor.cancel()
    }

    Connections {
        target: ContactSheetRequests
        function onGroupSheetAskedChanged() {
            if (!ContactSheetRequests.groupSheetAsked) {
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

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingLarge
            StyledText { text: Texts.plain("group.name") }
            StyledTextField {
                id: nameField
                objectName: "nameField"
                Layout.fillWidth: true
                text: sheet.editor.name
                placeholderText: Texts.plain("group.namePlaceholder")
                font: Theme.font("body")
                selectByMouse: true
                Accessible.name: Texts.plain("group.name")
                onTextEdited: sheet.editor.name = text
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingHairline
            StyledText {
                text: Texts.plain("group.members")
                textStyle: "headline"
                Accessible.role: Accessible.Heading
            }
            StyledText {
                objectName: "noContact"
                visible: sheet.editor.contacts.length === 0
                text: Texts.plain("group.noContact")
                color: Theme.secondaryLabel
            }
            ScrollView {
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(members.implicitHeight, 280)
                visible: sheet.editor.contacts.length > 0
                contentWidth: availableWidth
                Column {
                    id: members
                    Repeater {
                        model: sheet.editor.contacts
                        StyledCheckBox {
                            required property var modelData
                            objectName: "member." + modelData.contactId
                            text: modelData.name
                            font: Theme.font("body")
                            checked: sheet.editor.memberIds.indexOf(modelData.contactId) >= 0
                            onToggled: sheet.editor.setMember(modelData.contactId, checked)
                        }
                    }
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
                text: Texts.plain("group.delete")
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
        message: Texts.plain("group.deleteMessage")
        buttons: [{text: Texts.plain("add.cancel"), role: "cancel"},
                  {text: Texts.plain("group.delete"), role: "destructive"}]
        onAnswered: index => { if (index === 1) sheet.editor.confirmDelete() }
    }
}
