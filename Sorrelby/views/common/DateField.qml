import QtQuick
import QtQuick.Controls
import QtQuick.Controls as QtControls
import QtQuick.Layouts
import Sorrelby

// A day to choose: shows the day in words and opens a month grid to pick another.
// Days outside earliest...latest are shown but cannot be picked.
Button {
    id: field

    // "YYYY-MM-DD"; empty for none.
    property string day
    property string earliest: ""
    property string latest: ""
    // What the field shows for no day.
    property string placeholder: ""

    // The text shown, read back by the tests.
    readonly property string shownText: day === "" ? placeholder : Texts.dateLong(day)

    // The user picked another day.
    signal picked(string day)

    // Takes `newDay` as the user's pick; false, and nothing changes, for a day that is
    // not one or lies outside earliest...latest.
    function pick(newDay) {
        if (!Days.within(newDay, earliest, latest))
            return false
        if (newDay !== day) {
            day = newDay
            picked(newDay)
        }
        return true
    }

    text: shownText
    font: Theme.font("body")
    leftPadding: Math.round(Theme.scaled(Theme.spacingRelaxed))
    rightPadding: Math.round(Theme.scaled(Theme.spacingNormal))
    topPadding: Math.round(Theme.scaled(5))
    bottomPadding: Math.round(Theme.scaled(5))
    Accessible.role: Accessible.ComboBox
    Accessible.name: shownText

    contentItem: RowLayout {
        spacing: Math.round(Theme.scaled(Theme.spacingNormal))
        StyledText {
            Layout.fillWidth: true
            text: field.shownText
            color: field.day === "" ? Theme.tertiaryLabel : Theme.label
            elide: Text.ElideRight
        }
        Symbol {
            name: "calendar"
            color: Theme.secondaryLabel
        }
    }

    background: Rectangle {
        radius: Math.round(Theme.scaled(Theme.radiusMedium))
        color: Theme.textBackground
        border.width: field.visualFocus || picker.opened ? 2 : 1
        border.color: field.visualFocus || picker.opened ? Theme.petrol : Theme.separator
    }

    onClicked: {
        picker.shownMonth = field.day !== "" ? field.day : (field.latest !== "" ? field.latest : "2000-01-01")
        picker.open()
    }

    Popup {
        id: picker

        // A day of the month shown.
        property string shownMonth: "2000-01-01"

        y: field.height + 4
        padding: Math.round(Theme.scaled(Theme.spacingRelaxed))
        focus: true

        background: Rectangle {
            radius: Math.round(Theme.scaled(Theme.radiusBox))
            color: Theme.canvas
            border.width: Theme.strokeHairline
            border.color: Theme.separator
        }

        contentItem: ColumnLayout {
            spacing: Math.round(Theme.scaled(Theme.spacingSmall))

            RowLayout {
                Layout.fillWidth: true
                StyledToolButton {
                    enabled: picker.canShow(Days.addingMonths(picker.shownMonth, -1), true)
                    Accessible.name: Texts.plain("datePicker.previousMonth")
                    contentItem: Symbol { name: "chevron.left"; color: Theme.label; opacity: parent.enabled ? 1 : 0.35 }
                    onClicked: picker.shownMonth = Days.addingMonths(picker.shownMonth, -1)
                }
                StyledText {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: Texts.monthTitle(picker.shownMonth)
                    textStyle: "headline"
                }
                StyledToolButton {
                    enabled: picker.canShow(Days.addingMonths(picker.shownMonth, 1), false)
                    Accessible.name: Texts.plain("datePicker.nextMonth")
                    contentItem: Symbol { name: "chevron.right"; color: Theme.label; opacity: parent.enabled ? 1 : 0.35 }
                    onClicked: picker.shownMonth = Days.addingMonths(picker.shownMonth, 1)
                }
            }
            DayOfWeekRow {
                Layout.fillWidth: true
                locale: grid.locale
                delegate: StyledText {
                    required property string shortName
                    text: shortName
                    textStyle: "caption"
                    color: Theme.secondaryLabel
                    horizontalAlignment: Text.AlignHCenter
                }
            }
            // Qt's month grid: the module's own MonthGrid is the agenda's month.
            QtControls.MonthGrid {
                id: grid
                Layout.fillWidth: true
                locale: Qt.locale(Texts.localeName())
                year: Days.year(picker.shownMonth)
                month: Days.month(picker.shownMonth) - 1
                spacing: Theme.spacingHairline
                delegate: Rectangle {
                    id: cell
                    required property int day
                    required property int month
                    required property int year
                    readonly property string dayText: Days.day(year, month + 1, day)
                    readonly property bool inMonth: month === grid.month
                    readonly property bool allowed: Days.within(dayText, field.earliest, field.latest)
                    readonly property bool chosen: dayText === field.day

                    implicitWidth: Math.round(Theme.scaled(30))
                    implicitHeight: Math.round(Theme.scaled(26))
                    radius: Math.round(Theme.scaled(Theme.radiusMedium))
                    color: chosen ? Theme.accentFill : hover.hovered && allowed ? Qt.rgba(0.5, 0.5, 0.5, 0.15) : "transparent"

                    StyledText {
                        anchors.centerIn: parent
                        text: cell.day
                        textStyle: "callout"
                        color: cell.chosen ? Theme.onAccentFill : cell.inMonth ? Theme.label : Theme.tertiaryLabel
                        opacity: cell.allowed ? 1 : 0.35
                    }
                    HoverHandler { id: hover }
                    TapHandler {
                        onTapped: {
                            if (field.pick(cell.dayText))
                                picker.close()
                        }
                    }
                }
            }
        }

        // Whether the month of `day` holds a day that can be picked.
        function canShow(day, backwards) {
            if (day === "")
                return false
            if (backwards)
                return field.earliest === "" || Days.addingMonths(day, 1) > field.earliest
            return field.latest === "" || Days.day(Days.year(day), Days.month(day), 1) <= field.latest
        }
    }
}
