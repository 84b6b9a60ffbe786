import QtQuick
import QtQuick.Controls
import Sorrelby

// A time of day to type: shown in the locale's hour and minute form, read back when the
// user is done (Return, or focus leaving), either in that form or as "9:05". A text that
// is no time of day puts back the time that was there.
StyledTextField {
    id: field

    // "HH:MM"; empty for none.
    property string time

    // The user typed another time.
    signal edited(string time)

    // Reads what the field shows; false, and nothing changes, when it is no time of day.
    function commit() {
        const typed = Days.readTime(text)
        if (typed === "") {
            text = Qt.binding(() => Texts.time(field.time))
            return false
        }
        if (typed !== time) {
            time = typed
            edited(typed)
        }
        text = Qt.binding(() => Texts.time(field.time))
        return true
    }

    text: Texts.time(time)
    font: Theme.font("body")
    color: Theme.label
    selectByMouse: true
    horizontalAlignment: TextInput.AlignHCenter
    implicitWidth: Math.round(Theme.scaled(86))
    inputMethodHints: Qt.ImhTime
    Accessible.name: text


    onEditingFinished: commit()
}
