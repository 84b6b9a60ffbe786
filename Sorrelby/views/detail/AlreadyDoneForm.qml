import QtQuick
import QtQuick.Layouts
import Sorrelby

// The thing was already done: on which day, today or before. Done records it and closes
// only once recorded; Cancel (and Escape) closes.
ColumnLayout {
    id: form

    required property string trackerId

    signal closeRequested()

    spacing: Math.round(Theme.scaled(Theme.spacingLarge))

    // Each showing starts on today.
    onVisibleChanged: if (visible) dateField.day = AppModel.today
    Component.onCompleted: dateField.day = AppModel.today

    StyledText {
        Layout.fillWidth: true
        text: Texts.plain("alreadyDone.title")
        textStyle: "headline"
        wrapMode: Text.WordWrap
        Accessible.role: Accessible.Heading
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: Math.round(Theme.scaled(Theme.spacingLarge))
        StyledText {
            text: Texts.plain("alreadyDone.date")
            color: Theme.secondaryLabel
        }
        DateField {
            id: dateField
            objectName: "doneDay"
            Layout.fillWidth: true
            latest: AppModel.today
            Accessible.name: Texts.plain("alreadyDone.date")
        }
    }

    Answers {
        Layout.fillWidth: true
        other: Texts.plain("book.cancel")
        otherGivesUp: true
        main: Texts.plain("action.done")
        onOtherPressed: form.closeRequested()
        onMainPressed: {
            if (DetailStates.alreadyDone(form.trackerId, dateField.day))
                form.closeRequested()
        }
    }
}
