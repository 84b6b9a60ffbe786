import QtQuick
import QtQuick.Controls
import QtTest
import Sorrelby

// The keys of the question forms in their sheet: Escape gives up the already-done and
// booking forms, Return presses their main answer; the presumed-done form binds Escape
// to neither answer. The forms are built for a thing the book does not hold, so the
// answers change nothing of the shared demonstration state.
Item {
    width: 800
    height: 700

    SheetFrame {
        id: sheet
        sheetWidth: 460
        Loader {
            id: loader
            width: parent.width
        }
    }

    Component { id: alreadyDone; AlreadyDoneForm { trackerId: "no-such-thing" } }
    Component { id: booking; BookingForm { trackerId: "no-such-thing" } }
    Component { id: presumedDone; PresumedDoneForm { trackerId: "no-such-thing" } }

    SignalSpy { id: closes; signalName: "closeRequested" }
    SignalSpy { id: others; signalName: "clicked" }
    SignalSpy { id: mains; signalName: "clicked" }

    TestCase {
        name: "ItemDetail"
        when: windowShown
        // A ceiling for a broken run on a busy machine, not the time a wait should take.
        readonly property int patience: 15000

        function findNamed(item, name) {
            if (item.objectName === name)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = findNamed(item.children[i], name)
                if (found)
                    return found
            }
            return null
        }

        function show(form) {
            failOnWarning(/.*/)
            loader.sourceComponent = form
            sheet.open()
            tryCompare(sheet, "opened", true, patience)
            closes.clear(); closes.target = loader.item
            others.clear(); others.target = findNamed(loader.item, "otherAnswer")
            mains.clear(); mains.target = findNamed(loader.item, "mainAnswer")
        }

        function cleanup() {
            sheet.close()
            loader.sourceComponent = null
        }

        function test_givingUpForms_data() {
            return [{ tag: "already done", form: alreadyDone }, { tag: "booking", form: booking }]
        }

        function test_givingUpForms(data) {
            show(data.form)
            keyClick(Qt.Key_Return)
            compare(mains.count, 1)
            compare(closes.count, 0, "a refused answer keeps the form")
            keyClick(Qt.Key_Enter)
            compare(mains.count, 2)
            keyClick(Qt.Key_Escape)
            compare(others.count, 1)
            compare(closes.count, 1)
        }

        function test_presumedDoneEscapeAnswersNeither() {
            show(presumedDone)
            keyClick(Qt.Key_Escape)
            compare(others.count, 0)
            compare(mains.count, 0)
            compare(closes.count, 0)
            keyClick(Qt.Key_Return)
            compare(mains.count, 1)
            compare(closes.count, 1, "closing records nothing and always closes")
        }
    }
}
