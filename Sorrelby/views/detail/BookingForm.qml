import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// The appointment the user booked: its day, time and place, starting on the next
// moment still to come (the default start today, the next whole hour, or tomorrow
// morning) without a place whatever the thing holds. Save records it and closes only
// once recorded; a moment already gone is asked about first, as it counts as done at
// once. Cancel (and Escape) closes.
ColumnLayout {
    id: form

    required property string trackerId
    readonly property var start: DetailStates.defaultAppointment()

    signal closeRequested()

    spacing: Math.round(Theme.scaled(Theme.spacingLarge))

    function save() {
        timeField.commit()
        if (DetailStates.isPastAppointment(dateField.day, timeField.time))
            pastQuestion.open()
        else
            record()
    }
    function record() {
        if (DetailStates.book(form.trackerId, dateField.day, timeField.time, placeField.text))
            form.closeRequested()
    }

    Alert {
        id: pastQuestion
        objectName: "pastBookingQuestion"
        parent: Overlay.overlay
        title: Texts.plain("book.pastTitle")
        message: Texts.message("book.pastMessage", [Texts.dateLong(dateField.day), Texts.time(timeField.time)])
        // As every confirmation: the action asked for is the default (Return), going
        // back to change the time is the cancel (Escape).
        buttons: [
            { text: Texts.plain("book.pastChange"), role: "cancel" },
            { text: Texts.plain("book.pastConfirm"), role: "default" }
        ]
        onAnswered: (index) => {
            if (index === 1)
                form.record()
            else
                timeField.forceActiveFocus()
        }
    }

    StyledText {
        Layout.fillWidth: true
        text: Texts.plain("book.title")
        textStyle: "headline"
        wrapMode: Text.WordWrap
        Accessible.role: Accessible.Heading
    }

    GridLayout {
        Layout.fillWidth: true
        columns: 2
        columnSpacing: Math.round(Theme.scaled(Theme.spacingLarge))
        rowSpacing: Math.round(Theme.scaled(Theme.spacingRelaxed))

        StyledText { text: Texts.plain("book.date"); color: Theme.secondaryLabel }
        DateField {
            id: dateField
            objectName: "bookDay"
            Layout.fillWidth: true
            day: form.start.day || AppModel.today
            Accessible.name: Texts.plain("book.date")
        }

        StyledText { text: Texts.plain("book.time"); color: Theme.secondaryLabel }
        TimeField {
            id: timeField
            objectName: "bookTime"
            time: form.start.time || DetailStates.defaultStart()
            Accessible.name: Texts.plain("book.time")
        }

        StyledText { text: Texts.plain("book.place"); color: Theme.secondaryLabel }
        StyledTextField {
            id: placeField
            objectName: "bookPlace"
            Layout.fillWidth: true
            font: Theme.font("body")
            selectByMouse: true
            Accessible.name: Texts.plain("book.place")
        }
    }

    Answers {
        Layout.fillWidth: true
        other: Texts.plain("book.cancel")
        otherGivesUp: true
        main: Texts.plain("book.save")
        onOtherPressed: form.closeRequested()
        onMainPressed: form.save()
    }
}
