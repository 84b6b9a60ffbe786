import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// The choose-a-day form of the item detail sheet: a week strip under its months, the
// hours of the shown day with the time already taken, and Cancel; in a sheet shorter
// than the form would be, the hours scroll in the height left. Picking a free hour
// drops the thing there as a drop on the week agenda would; a drop that asks first
// shows its question over the form. The form's state is made afresh for each showing.
ColumnLayout {
    id: form
    objectName: "chooseDayForm"

    // The thing; the form reads its entry as listed when it is made.
    required property string trackerId
    // Made with the form; tests may hand their own.
    property ChooseDayState dayState: DetailStates.chooseDay(trackerId)

    // The form is done: the sheet closes.
    signal closeRequested()

    spacing: Math.round(Theme.scaled(Theme.spacingLarge))

    Connections {
        target: form.dayState
        function onClosed() { form.closeRequested() }
    }

    StyledText {
        Layout.fillWidth: true
        text: Texts.plain("card.chooseDayTitle")
        textStyle: "headline"
        wrapMode: Text.WordWrap
        Accessible.role: Accessible.Heading
    }

    WeekStrip {
        Layout.fillWidth: true
        dayState: form.dayState
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: Math.round(Theme.scaled(Theme.spacingSmall))
        Symbol {
            Layout.alignment: Qt.AlignTop
            name: "info.circle"
            textStyle: "callout"
            color: Theme.secondaryLabel
        }
        StyledText {
            Layout.fillWidth: true
            text: Texts.plain("card.chooseDayHint")
            textStyle: "callout"
            color: Theme.secondaryLabel
            wrapMode: Text.WordWrap
        }
    }

    ScrollView {
        id: scroll
        objectName: "hoursScroll"
        Layout.fillWidth: true
        // At most 320 points; in a sheet held shorter by the window, what the rest of the
        // form leaves, so that Cancel stays inside the sheet.
        Layout.fillHeight: true
        Layout.preferredHeight: Math.min(hourList.implicitHeight, Math.round(Theme.scaled(320)))
        Layout.minimumHeight: Math.min(hourList.implicitHeight, Math.round(Theme.scaled(96)))
        contentWidth: availableWidth
        ScrollBar.vertical.policy: hourList.implicitHeight > height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
        clip: true

        DayHours {
            id: hourList
            // Clear of the scroll bar, which stays shown while the hours overflow.
            width: scroll.availableWidth - (scroll.ScrollBar.vertical.visible ? scroll.ScrollBar.vertical.width + 4 : 0)
            dayState: form.dayState
        }
    }

    RowLayout {
        Layout.fillWidth: true
        Item { Layout.fillWidth: true }
        ActionButton {
            objectName: "cancel"
            text: Texts.plain("book.cancel")
            answerRole: "cancel"
            onClicked: form.dayState.close()
        }
    }

    // The placing, move or completion the form took over from a pick, over its copies.
    PlaceConfirmation {
        keeper: form.dayState
        onConfirmed: (applied) => form.dayState.finishConfirmation(applied)
    }
    MoveConfirmation {
        keeper: form.dayState
        onConfirmed: (applied) => form.dayState.finishConfirmation(applied)
    }
    CompletionConfirmation {
        keeper: form.dayState
        onConfirmed: (applied) => form.dayState.finishConfirmation(applied)
    }
}
