import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// One step's page, wherever the step shows: on the wizard, on the regular page and on
// a page of the compact edit stack.
Loader {
    id: content

    required property ThingFormState form
    required property int step

    Layout.fillWidth: true
    sourceComponent: {
        switch (step) {
        case ThingFormState.What: return what
        case ThingFormState.Who: return who
        case ThingFormState.Recurs: return recurs
        case ThingFormState.Often: return often
        case ThingFormState.Appointment: return appointment
        case ThingFormState.Wait: return wait
        case ThingFormState.Date: return date
        case ThingFormState.Note: return note
        }
        return null
    }

    Component {
        id: what
        QuestionBlock {
            form: content.form
            step: ThingFormState.What
            StyledTextField {
                id: titleField
                objectName: "titleField"
                Layout.fillWidth: true
                text: content.form.title
                placeholderText: Texts.plain("add.whatPlaceholder")
                font: Theme.font("body")
                selectByMouse: true
                Accessible.name: Texts.plain("add.whatQuestion")
                onTextEdited: content.form.title = text
                FocusFollower { form: content.form; field: ThingFormState.TitleFocus; target: titleField }
            }
        }
    }
    Component {
        id: who
        QuestionBlock {
            form: content.form
            step: ThingFormState.Who
            ForWhomAnswer { form: content.form }
        }
    }
    Component {
        id: recurs
        QuestionBlock {
            form: content.form
            step: ThingFormState.Recurs
            ChoiceAnswer { form: content.form; list: ThingFormState.RecursOptions; accessibleName: Texts.plain("add.recurs") }
        }
    }
    Component {
        id: often
        QuestionBlock {
            form: content.form
            step: ThingFormState.Often
            RhythmPicker { form: content.form }
        }
    }
    Component {
        id: appointment
        QuestionBlock {
            form: content.form
            step: ThingFormState.Appointment
            ChoiceAnswer { form: content.form; list: ThingFormState.ModeOptions; accessibleName: Texts.plain("add.appointmentQuestion") }
        }
    }
    Component {
        id: wait
        QuestionBlock {
            form: content.form
            step: ThingFormState.Wait
            WaitPicker { form: content.form }
        }
    }
    Component {
        id: date
        DatePage { form: content.form }
    }
    Component {
        id: note
        NotePage { form: content.form }
    }
}
