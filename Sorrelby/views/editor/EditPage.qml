import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// The regular layout of the form, new or existing thing alike: every step on one
// scrolling page under the heading, the preview and the note, then the toolbar:
// delete and share for an existing thing, back for a new one, cancel (Escape) and save
// (Return and Enter, but not while the note has the focus, where Return adds a line).
ColumnLayout {
    id: page

    required property ThingFormState form

    objectName: "editPage"
    spacing: 18

    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Escape) {
            cancel.clicked()
            event.accepted = true
        } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            if (page.form.focus !== ThingFormState.NoteFocus && save.enabled)
                save.clicked()
            event.accepted = true
        }
    }

    ScrollView {
        id: scroll
        // Content past the bottom shows its scroll bar, so that the user knows to scroll.
        ScrollBar.vertical.policy: contentHeight > availableHeight ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
        objectName: "pageScroll"
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredHeight: sections.implicitHeight
        Layout.leftMargin: -4
        Layout.rightMargin: -4
        contentWidth: availableWidth

        ColumnLayout {
            id: sections
            x: Theme.spacingTight
            width: scroll.availableWidth - 2 * Theme.spacingTight
            spacing: 18

            FormHeading { form: page.form }
            TypesSheetHost {
                category: page.form.category
                onCategoryChosen: (id) => page.form.category = id
            }
            AssistBlock {
                visible: page.form.isAssisted
                form: page.form
            }
            SuggestionNote {
                visible: text !== ""
                text: page.form.templateNote
                image: page.form.templateImage
            }
            Repeater {
                model: page.form.steps
                StepContent {
                    required property int modelData
                    form: page.form
                    step: modelData
                }
            }
            PreviewBox { form: page.form }
            NotePage { form: page.form }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: Math.round(Theme.scaled(Theme.spacingNormal))

        ActionButton {
            objectName: "deleteButton"
            visible: page.form.isExisting
            answerRole: "destructive"
            text: Texts.plain("edit.delete")
            onClicked: page.form.confirmsDelete = true
        }
        ActionButton {
            objectName: "shareButton"
            visible: page.form.isExisting
            text: Texts.plain("share.menu")
            onClicked: page.form.openShare()
        }
        ActionButton {
            objectName: "backButton"
            visible: !page.form.isExisting
            text: Texts.plain("add.back")
            leftPadding: Math.round(Theme.scaled(Theme.spacingNormal))
            onClicked: page.form.goBack()
            contentItem: RowLayout {
                spacing: Math.round(Theme.scaled(Theme.spacingTight))
                Symbol { name: "chevron.left"; color: Theme.label; textStyle: "callout" }
                StyledText { text: Texts.plain("add.back") }
            }
        }
        Item { Layout.fillWidth: true }
        ActionButton {
            id: cancel
            objectName: "cancelButton"
            answerRole: "cancel"
            text: Texts.plain("add.cancel")
            onClicked: page.form.close()
        }
        ActionButton {
            id: save
            objectName: "saveButton"
            answerRole: page.form.focus === ThingFormState.NoteFocus ? "" : "default"
            text: page.form.saveLabel
            enabled: page.form.canSave
            onClicked: page.form.save()
        }
    }
}
