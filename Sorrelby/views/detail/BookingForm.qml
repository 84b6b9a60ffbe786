import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// The appointment the user booked: its day, time and place, starting on today at the
// default start without a place whatever the thing holds. Save records it and closes
// only once recorded; Cancel (and Escape) closes.
ColumnLayout {
    id: form

    required property string trackerId

    signal closeRequested()

    spacing: Math.round(Theme.scaled(12))

    function save() {
        timeField.commit()
        if (DetailStates.book(form.trackerId, dateField.day, timeField.time, placeField.text))
            form.closeRequested()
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
        columnSpacing: Math.round(Theme.scaled(12))
        rowSpacing: Math.round(Theme.scaled(10))

        StyledText { text: Texts.plain("book.date"); color: Theme.secondaryLabel }
        DateField {
            id: dateField
            objectName: "bookDay"
            Layout.fillWidth: true
            day: AppModel.today
            Accessible.name: Texts.plain("book.date")
        }

        StyledText { text: Texts.plain("book.time"); color: Theme.secondaryLabel }
        TimeField {
            id: timeField
            objectName: "bookTime"
            time: DetailStates.defaultStart()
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
