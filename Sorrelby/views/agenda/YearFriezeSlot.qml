import QtQuick
import Sorrelby

// Least form until the year frieze lands: the agenda's year body with the frieze's one
// input, `start` (the first day of the focus day's month, a day text). Swap the
// placeholder for `YearFrieze { start: slot.start }`.
Item {
    id: slot
    objectName: "yearFriezeSlot"

    property string start: ""

    ScreenPlaceholder {
        anchors.fill: parent
        titleKey: "agenda.modeYear"
        symbol: "calendar"
    }
}
