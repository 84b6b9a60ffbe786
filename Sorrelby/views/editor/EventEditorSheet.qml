import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// The sheet of one calendar event: looked at, created, changed or deleted. It draws its
// EventEditorState and hands the user's input over; every decision is the state's.
// It goes by itself when the state says the sheet is done (a save or a deletion that
// worked, cancel, the linked thing opened), and tells the state when it leaves.
SheetFrame {
    id: sheet

    required property EventEditorState state

    readonly property real gap: Math.round(Theme.scaled(Theme.spacingGroup))

    sheetWidth: Math.round(Theme.scaled(432))
    padding: Math.round(Theme.scaled(Theme.spacingPage))

    onOpened: {
        state.appear()
        titleField.forceActiveFocus()
    }
    onClosed: state.disappear()

    Connections {
        target: sheet.state
        function onClosed() { sheet.close() }
    }

    // Escape first closes an open date popup, then the sheet.
    function closePopups() {
        return startDay.closePicker() || endDay.closePicker()
    }

    ColumnLayout {
        id: body
        // The sheet's fixed width: long texts wrap inside it.
        implicitWidth: sheet.sheetWidth
        width: parent ? parent.width : implicitWidth
        spacing: sheet.gap

        // Header.
        RowLayout {
            spacing: Math.round(Theme.scaled(Theme.spacingRelaxed))
            Symbol {
                name: "calendar"
                textStyle: "title2"
                color: sheet.state.calendarColor !== "" ? sheet.state.calendarColor : Theme.petrol
                Accessible.ignored: true
            }
            Text {
                id: header
                readonly property font base: Theme.titleFont(20, "title2")
                Layout.fillWidth: true
                text: Texts.plain(sheet.state.headerKey)
                textFormat: Text.PlainText
                color: Theme.label
                elide: Text.ElideRight
                font.family: base.family
                font.pixelSize: base.pixelSize
                font.weight: Font.ExtraBold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        }

        // The form.
        GridLayout {
            id: form
            Layout.fillWidth: true
            columns: 2
            columnSpacing: Math.round(Theme.scaled(Theme.spacingLarge))
            rowSpacing: Math.round(Theme.scaled(Theme.spacingRelaxed))
            enabled: sheet.state.isEditable

            RowLabel { key: "event.title" }
            StyledTextField {
                id: titleField
                objectName: "titleField"
                Layout.fillWidth: true
                text: sheet.state.title
                font: Theme.font("body")
                selectByMouse: true
                Accessible.name: Texts.plain("event.title")
                onTextEdited: sheet.state.title = text
            }

            RowLabel { key: "event.allDay" }
            StyledSwitch {
                id: allDay
                objectName: "allDaySwitch"
                checked: sheet.state.isAllDay
                Accessible.name: Texts.plain("event.allDay")
                onToggled: sheet.state.isAllDay = checked
            }

            RowLabel { key: "event.start" }
            RowLayout {
                spacing: Math.round(Theme.scaled(Theme.spacingNormal))
                DayOfEvent {
                    id: startDay
                    objectName: "startDay"
                    key: "event.start"
                    day: sheet.state.startDay
                    onPicked: (day) => {
                        sheet.state.startDay = day
                        startDay.day = Qt.binding(() => sheet.state.startDay)
                    }
                }
                TimeField {
                    id: startTime
                    objectName: "startTime"
                    visible: !sheet.state.isAllDay
                    time: sheet.state.startTime
                    Accessible.name: Texts.plain("event.start")
                    onEdited: (time) => {
                        sheet.state.startTime = time
                        startTime.time = Qt.binding(() => sheet.state.startTime)
                    }
                }
            }

            RowLabel { key: "event.end" }
            RowLayout {
                spacing: Math.round(Theme.scaled(Theme.spacingNormal))
                DayOfEvent {
                    id: endDay
                    objectName: "endDay"
                    key: "event.end"
                    day: sheet.state.endDay
                    earliest: sheet.state.startDay
                    onPicked: (day) => {
                        sheet.state.endDay = day
                        endDay.day = Qt.binding(() => sheet.state.endDay)
                    }
                }
                TimeField {
                    id: endTime
                    objectName: "endTime"
                    visible: !sheet.state.isAllDay
                    time: sheet.state.endTime
                    Accessible.name: Texts.plain("event.end")
                    onEdited: (time) => {
                        sheet.state.endTime = time
                        endTime.time = Qt.binding(() => sheet.state.endTime)
                    }
                }
            }

            RowLabel { key: "event.location" }
            StyledTextField {
                objectName: "locationField"
                Layout.fillWidth: true
                text: sheet.state.location
                font: Theme.font("body")
                selectByMouse: true
                Accessible.name: Texts.plain("event.location")
                onTextEdited: sheet.state.location = text
            }

            RowLabel { key: "event.calendar" }
            StyledText {
                objectName: "calendarName"
                Layout.fillWidth: true
                text: sheet.state.calendarName
                elide: Text.ElideRight
                Accessible.name: Texts.plain("event.calendar") + ", " + text
            }

            RowLabel { key: "event.bookingFor"; visible: sheet.state.showsBooking }
            Button {
                id: booking
                objectName: "bookingButton"
                visible: sheet.state.showsBooking
                flat: true
                padding: 0
                Accessible.name: Texts.plain("event.bookingFor") + ", " + sheet.state.bookingTitle
                contentItem: RowLayout {
                    spacing: Math.round(Theme.scaled(Theme.spacingSmall))
                    Symbol {
                        name: sheet.state.bookingSymbol
                        color: Theme.petrol
                        accessibleName: sheet.state.bookingCategory
                    }
                    StyledText {
                        text: sheet.state.bookingTitle
                        color: Theme.petrol
                        font.underline: booking.hovered
                        elide: Text.ElideRight
                    }
                }
                background: Item {}
                onClicked: sheet.state.openLinkedThing()
            }

            RowLabel { key: "event.repeats"; visible: sheet.state.showsSpan }
            ColumnLayout {
                visible: sheet.state.showsSpan
                spacing: Math.round(Theme.scaled(Theme.spacingHairline))
                Accessible.role: Accessible.Grouping
                Accessible.name: Texts.plain("event.repeats")
                StyledRadioButton {
                    objectName: "spanThis"
                    text: Texts.plain("event.spanThis")
                    font: Theme.font("body")
                    checked: sheet.state.span === EventEditorState.ThisEvent
                    onClicked: sheet.state.span = EventEditorState.ThisEvent
                }
                StyledRadioButton {
                    objectName: "spanFuture"
                    text: Texts.plain("event.spanFuture")
                    font: Theme.font("body")
                    checked: sheet.state.span === EventEditorState.FutureEvents
                    onClicked: sheet.state.span = EventEditorState.FutureEvents
                }
            }
        }

        StyledText {
            objectName: "readOnlyNote"
            Layout.fillWidth: true
            Layout.preferredWidth: body.width
            visible: !sheet.state.isEditable
            text: sheet.state.readOnlyNote
            color: Theme.secondaryLabel
            wrapMode: Text.WordWrap
        }

        StyledText {
            objectName: "errorText"
            Layout.fillWidth: true
            Layout.preferredWidth: body.width
            visible: sheet.state.errorMessage !== ""
            text: sheet.state.errorMessage
            color: Theme.coralText
            wrapMode: Text.WordWrap
            Accessible.role: Accessible.AlertMessage
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Math.round(Theme.scaled(Theme.spacingNormal))
            ActionButton {
                objectName: "deleteButton"
                visible: sheet.state.showsDelete
                answerRole: "destructive"
                text: Texts.plain("event.delete")
                onClicked: sheet.state.deleteEvent()
            }
            Item { Layout.fillWidth: true }
            ActionButton {
                objectName: "cancelButton"
                answerRole: "cancel"
                text: Texts.plain(sheet.state.cancelKey)
                onClicked: {
                    if (!sheet.closePopups())
                        sheet.state.cancel()
                }
            }
            ActionButton {
                objectName: "saveButton"
                visible: sheet.state.showsSave
                answerRole: "default"
                text: Texts.plain("event.save")
                enabled: sheet.state.canSave
                onClicked: sheet.state.save()
            }
        }
    }

    // A row's label, leading.
    component RowLabel: StyledText {
        property string key
        Layout.alignment: Qt.AlignLeft | Qt.AlignVCenter
        text: Texts.plain(key)
        color: Theme.secondaryLabel
        Accessible.ignored: true
    }

    // A day of the event, named by its row.
    component DayOfEvent: DateField {
        property string key
        Accessible.name: Texts.plain(key) + ", " + shownText
        // Closes the day grid when it is open; true when it was.
        function closePicker() {
            for (let i = 0; i < data.length; ++i) {
                const child = data[i]
                if (child instanceof Popup && child.opened) {
                    child.close()
                    return true
                }
            }
            return false
        }
    }
}
