import QtQuick
import QtQuick.Controls
import Sorrelby

// One calendar's checkbox in the read-calendars tab: its colour dot and title; the
// main calendar's title marked in petrol, always checked and never switchable.
Item {
    id: box

    // A ReadCalendarsBoxRow.
    property var calendar: ({})
    property ReadCalendarsSettings settings

    objectName: "calendar." + (calendar.id || "")
    implicitWidth: check.implicitWidth
    implicitHeight: check.implicitHeight
    opacity: calendar.greyed ? 0.45 : 1

    StyledCheckBox {
        id: check
        objectName: "check"
        // The text places the indicator at the leading edge; the label below draws it.
        text: box.calendar.title || ""
        checked: box.calendar.checked === true
        enabled: box.calendar.enabled === true
        padding: Theme.spacingHairline
        spacing: Theme.spacingSmall
        Accessible.name: box.calendar.title || ""
        onToggled: box.settings.setCalendarShown(box.calendar.id, checked)

        contentItem: Row {
            leftPadding: check.indicator.width + check.spacing
            spacing: 5
            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: "circle.fill"
                textStyle: "caption2"
                color: box.calendar.color || Theme.label
            }
            StyledText {
                anchors.verticalCenter: parent.verticalCenter
                text: box.calendar.title || ""
                color: box.calendar.isMain ? Theme.petrol : Theme.label
                maximumLineCount: 1
                Accessible.ignored: true
            }
        }
    }

    // The main calendar's hint, also over its disabled checkbox.
    HoverHandler { id: hover }
    ToolTip {
        visible: hover.hovered && (box.calendar.tooltip || "") !== ""
        delay: 600
        text: box.calendar.tooltip || ""
    }
}
