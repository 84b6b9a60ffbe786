import QtQuick
import Sorrelby

// Least form until the month grid lands: the agenda's month body with the grid's
// inputs (days as day texts, the month, today, and the band function).
Item {
    id: slot
    objectName: "monthGridSlot"

    property var days: []
    property int month: 1
    property string today: ""
    property var bands: null

    ScreenPlaceholder {
        anchors.fill: parent
        titleKey: "agenda.modeMonth"
        symbol: "calendar"
    }
}
