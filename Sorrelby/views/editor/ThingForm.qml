import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// The thing form in the arrangement its state chooses: the wizard (compact, new
// thing), the compact edit stack (compact, existing thing) or the regular page. It
// starts its answers and the initial focus when shown, asks before deleting, and
// keeps an open page's edits when it goes.
Item {
    id: thingForm

    required property ThingFormState form

    implicitWidth: arrangement.implicitWidth
    implicitHeight: arrangement.implicitHeight

    Loader {
        id: arrangement
        anchors.fill: parent
        focus: true
        sourceComponent: {
            switch (thingForm.form.layout) {
            case ThingFormState.Wizard: return wizard
            case ThingFormState.CompactEdit: return compactEdit
            }
            return regular
        }
    }

    Component { id: wizard; WizardPage { form: thingForm.form } }
    Component { id: compactEdit; CompactEditStack { form: thingForm.form } }
    Component { id: regular; EditPage { form: thingForm.form } }

    Alert {
        id: confirmation
        objectName: "deleteConfirmation"
        title: thingForm.form.deleteTitle
        message: Texts.plain("edit.deleteMessage")
        buttons: [
            { text: Texts.plain("add.cancel"), role: "cancel" },
            { text: Texts.plain("edit.delete"), role: "destructive" }
        ]
        onAnswered: (index) => {
            thingForm.form.confirmsDelete = false
            if (index === 1)
                thingForm.form.deleteThing()
        }
    }

    Connections {
        target: thingForm.form
        function onFormChanged() {
            if (thingForm.form.confirmsDelete && !confirmation.opened)
                confirmation.open()
        }
    }

    Component.onCompleted: form.appear()
    Component.onDestruction: form.disappear()
}
