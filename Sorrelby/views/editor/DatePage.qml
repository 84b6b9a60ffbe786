import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// The date step: the form named by the date question. When it is due (the when
// picker), its season (a line, nothing to change), when it was last done (a day up to
// today), until when it is valid (a day), or nothing.
ColumnLayout {
    id: page

    required property ThingFormState form

    Layout.fillWidth: true

    QuestionBlock {
        objectName: "duePage"
        visible: page.form.dateQuestion === ThingFormState.When
        form: page.form
        step: ThingFormState.Date
        WhenPicker { form: page.form }
    }

    StyledText {
        objectName: "seasonLine"
        visible: page.form.dateQuestion === ThingFormState.Season
        Layout.fillWidth: true
        text: page.form.seasonText
        color: Theme.secondaryLabel
        wrapMode: Text.WordWrap
    }

    QuestionBlock {
        objectName: "lastTimePage"
        visible: page.form.dateQuestion === ThingFormState.LastTime
        form: page.form
        step: ThingFormState.Date
        DateField {
            objectName: "lastTimeField"
            day: page.form.lastOn
            latest: page.form.latestLastOn
            Accessible.name: Texts.plain("edit.lastTimeQuestion") + ", " + shownText
            onPicked: (newDay) => page.form.lastOn = newDay
        }
        StyledText {
            Layout.fillWidth: true
            text: page.form.lastTimeHelp
            textStyle: "callout"
            color: Theme.secondaryLabel
            wrapMode: Text.WordWrap
        }
    }

    QuestionBlock {
        objectName: "validityPage"
        visible: page.form.dateQuestion === ThingFormState.Validity
        form: page.form
        step: ThingFormState.Date
        DateField {
            objectName: "validUntilField"
            day: page.form.validUntil
            Accessible.name: Texts.plain("add.validUntil") + ", " + shownText
            onPicked: (newDay) => page.form.validUntil = newDay
        }
        StyledText {
            Layout.fillWidth: true
            text: Texts.plain("add.dueDateHelp")
            textStyle: "callout"
            color: Theme.secondaryLabel
            wrapMode: Text.WordWrap
        }
    }
}
