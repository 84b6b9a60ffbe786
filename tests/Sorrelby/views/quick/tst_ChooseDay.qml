import QtQuick
import QtQuick.Controls
import QtTest
import Sorrelby

// The choose-a-day form in its sheet: a free hour clicked for a thing to book shows
// the placing question over the form; Escape cancels the question, and Escape again
// closes the form.
Item {
    width: 800
    height: 900

    SheetFrame {
        id: sheet
        sheetWidth: 460
        ChooseDayForm {
            id: form
            trackerId: "demo-eyes"
            width: parent.width
            onCloseRequested: sheet.close()
        }
    }

    SignalSpy { id: closes; target: form; signalName: "closeRequested" }

    TestCase {
        name: "ChooseDay"
        when: windowShown
        // A ceiling for a broken run on a busy machine, not the time a wait should take.
        readonly property int patience: 15000

        function findNamed(item, name) {
            if (item.objectName === name)
                return item
            // Popups are resources of their item, not children.
            const inner = [].concat(Array.from(item.children || []), Array.from(item.resources || []))
            for (let i = 0; i < inner.length; ++i) {
                const found = findNamed(inner[i], name)
                if (found)
                    return found
            }
            return null
        }

        function test_freeHourThenEscapeTwice() {
            failOnWarning(/.*/)
            sheet.open()
            tryCompare(sheet, "opened", true, patience)
            const rows = form.dayState.rows
            let hour = -1
            for (let i = 0; i < rows.length && hour < 0; ++i) {
                if (rows[i].isFree)
                    hour = rows[i].hour
            }
            verify(hour >= 0, "a free hour")
            const button = findNamed(form, "free-" + hour)
            verify(button !== null)
            mouseClick(button)
            const question = findNamed(form, "placeConfirmation")
            compare(question.isAsking, true)
            tryCompare(question, "opened", true, patience)

            keyClick(Qt.Key_Escape)
            tryCompare(question, "visible", false, patience)
            compare(question.isAsking, false)
            verify(sheet.opened)
            compare(closes.count, 0)

            keyClick(Qt.Key_Escape)
            compare(closes.count, 1)
            tryCompare(sheet, "visible", false, patience)
        }
    }
}
