import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// A new thing asked one question per page: the bar (back, the counter, cancel), the
// "petrol" progress, the heading, the page (with the assistant's block and the
// suggestion's note on the first, the preview and the note on the last) and the
// primary button, which goes on or, on the last page, saves. None of its buttons
// answers Return or Escape: typed answers stay.
ColumnLayout {
    id: wizard

    required property ThingFormState form

    objectName: "wizardPage"
    spacing: Theme.spacingGroup

    RowLayout {
        Layout.fillWidth: true

        StyledToolButton {
            objectName: "backButton"
            Layout.minimumWidth: Theme.hitTarget
            Layout.minimumHeight: Theme.hitTarget
            Accessible.name: wizard.form.backName
            contentItem: Item {
                implicitWidth: chevron.width
                implicitHeight: chevron.height
                Symbol {
                    id: chevron
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron.left"
                    color: Theme.petrol
                }
            }
            onClicked: wizard.form.goBack()
        }
        Item { Layout.fillWidth: true }
        StyledText {
            objectName: "stepCounter"
            text: wizard.form.stepCounter
            textStyle: "subheadline"
            color: Theme.secondaryLabel
        }
        Item { Layout.fillWidth: true }
        StyledButton {
            objectName: "cancelButton"
            flat: true
            text: Texts.plain("add.cancel")
            font: Theme.font("body")
            Accessible.name: text
            onClicked: wizard.form.close()
        }
    }

    ProgressBar {
        id: progress
        objectName: "progress"
        Layout.fillWidth: true
        from: 0
        to: wizard.form.progressTotal
        value: wizard.form.progressValue
        background: Rectangle {
            implicitHeight: 4
            radius: 2
            color: Theme.separator
        }
        contentItem: Item {
            implicitHeight: 4
            Rectangle {
                width: progress.visualPosition * parent.width
                height: parent.height
                radius: 2
                color: Theme.petrol
            }
        }
    }

    FormHeading { form: wizard.form }
    TypesSheetHost {
        category: wizard.form.category
        onCategoryChosen: (id) => wizard.form.category = id
    }

    ScrollView {
        id: scroll
        objectName: "pageScroll"
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredHeight: page.implicitHeight
        contentWidth: availableWidth
        // Content below the button shows its scroll bar, so that the user knows to scroll.
        ScrollBar.vertical.policy: contentHeight > availableHeight ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded

        ColumnLayout {
            id: page
            width: scroll.availableWidth
            spacing: Theme.spacingGroup

            AssistBlock {
                visible: wizard.form.pageIndex === 0 && wizard.form.isAssisted
                form: wizard.form
            }
            SuggestionNote {
                visible: wizard.form.pageIndex === 0 && text !== ""
                text: wizard.form.templateNote
                image: wizard.form.templateImage
            }
            StepContent {
                visible: !wizard.form.isFinalPage
                active: !wizard.form.isFinalPage
                form: wizard.form
                step: wizard.form.pageStep
            }
            PreviewBox {
                form: wizard.form
                visible: wizard.form.isFinalPage && wizard.form.preview !== ""
            }
            NotePage {
                visible: wizard.form.isFinalPage
                form: wizard.form
            }
        }
    }

    PrimaryButton {
        objectName: "advanceButton"
        Layout.fillWidth: true
        text: wizard.form.advanceLabel
        enabled: wizard.form.canAdvance
        onClicked: wizard.form.advance()
    }
}
