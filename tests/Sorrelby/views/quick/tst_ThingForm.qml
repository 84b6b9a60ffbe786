import QtQuick
import QtQuick.Controls
import QtTest
import Sorrelby

// The thing form loaded alone over the demonstration book: the wizard's buttons and
// keys, the regular page's Return and Escape, and the day fields' bounds.
Item {
    id: root
    width: 640
    height: 760

    Component {
        id: formView
        ThingForm { width: 600; height: 720 }
    }

    // The form in a sheet, as the add sheet shows it: the sheet leaves Return and
    // Escape to its content's buttons.
    Component {
        id: sheetView
        SheetFrame {
            id: frame
            required property ThingFormState form
            sheetWidth: 560
            ThingForm { form: frame.form; width: 560; height: 640 }
        }
    }

    TestCase {
        name: "ThingForm"
        when: windowShown
        // A ceiling for a broken run on a busy machine, not the time a wait should take.
        readonly property int patience: 15000

        property var state: null
        property var view: null
        property int dones: 0
        property int backs: 0

        function init() {
            failOnWarning(/.*/)
            dones = 0
            backs = 0
        }

        function cleanup() {
            view = null
            state = null
        }

        function show(made) {
            verify(made !== null)
            state = made
            made.done.connect(() => dones += 1)
            made.back.connect(() => backs += 1)
            view = createTemporaryObject(formView, root, {form: made})
            verify(view !== null)
            waitForRendering(view, patience)
            return view
        }

        function showInSheet(made) {
            verify(made !== null)
            state = made
            made.done.connect(() => dones += 1)
            made.back.connect(() => backs += 1)
            const frame = createTemporaryObject(sheetView, root, {form: made})
            verify(frame !== null)
            frame.open()
            tryCompare(frame, "opened", true, patience)
            view = frame.contentItem
            return view
        }

        function child(name) {
            const found = findChild(view, name)
            verify(found !== null, name)
            return found
        }

        // The day `n` days after `day` ("YYYY-MM-DD").
        function shifted(day, n) {
            const date = new Date(day + "T12:00:00Z")
            date.setUTCDate(date.getUTCDate() + n)
            return date.toISOString().slice(0, 10)
        }

        function typeText(text) {
            for (let i = 0; i < text.length; ++i)
                keyClick(text[i])
        }

        function test_wizardNextNeedsATitleWithALetter() {
            show(ThingForms.forNew("", "", true))
            const next = child("advanceButton")
            child("titleField").forceActiveFocus()
            typeText("   ")
            compare(state.title, "   ")
            verify(!next.enabled)
            typeText("a")
            verify(next.enabled)
        }

        function test_wizardButtonsAnswerNoKey() {
            showInSheet(ThingForms.forNew("", "", true))
            child("titleField").forceActiveFocus()
            typeText("Veterinaire")
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Enter)
            compare(state.pageIndex, 0)
            keyClick(Qt.Key_Escape)
            compare(dones, 0)
            compare(backs, 0)
            compare(state.title, "Veterinaire")
        }

        function test_wizardBackOnTheFirstPageGoesBackToTheList() {
            show(ThingForms.forNew("", "Vétérinaire", true))
            compare(child("backButton").Accessible.name, Texts.plain("add.back"))
            mouseClick(child("backButton"))
            compare(backs, 1)
            state.advance()
            compare(state.pageIndex, 1)
            compare(child("backButton").Accessible.name, Texts.plain("wizard.previous"))
            mouseClick(child("backButton"))
            compare(state.pageIndex, 0)
            compare(backs, 1)
        }

        function test_wizardTaskAnswerDropsTheWaitPage() {
            show(ThingForms.forNew("", "Vétérinaire", true))
            verify(state.steps.indexOf(ThingFormState.Wait) >= 0)
            const total = state.progressTotal
            while (state.pageStep !== ThingFormState.Appointment)
                mouseClick(child("advanceButton"))
            waitForRendering(view, patience)
            // The second row of the radio group: "add.appointmentNo".
            mouseClick(child("radio-1"))
            compare(state.steps.indexOf(ThingFormState.Wait), -1)
            compare(state.progressTotal, total - 1)
            verify(child("stepCounter").text.indexOf(String(total - 1)) >= 0)
        }

        function test_regularReturnSavesButAddsALineInTheNote() {
            show(ThingForms.forThing("demo-dentist", false))
            const note = child("noteEditor")
            note.forceActiveFocus()
            compare(state.focus, ThingFormState.NoteFocus)
            typeText("Cabinet")
            keyClick(Qt.Key_Return)
            typeText("Rue")
            compare(state.noteText, "Cabinet\nRue")
            compare(dones, 0)
            child("titleField").forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(dones, 1)
        }

        function test_regularEscapeClosesWithoutSaving() {
            show(ThingForms.forThing("demo-dentist", false))
            const before = AppModel.toastText
            child("titleField").forceActiveFocus()
            typeText("zzz")
            keyClick(Qt.Key_Escape)
            compare(dones, 1)
            const again = ThingForms.forThing("demo-dentist", false)
            again.appear()
            verify(again.title.indexOf("zzz") < 0)
            compare(AppModel.toastText, before)
        }

        function test_dayFieldsKeepToTheirBounds() {
            show(ThingForms.forNew("", "Vétérinaire", false))
            state.chooseWay(ThingFormState.Before)
            const before = child("beforeField")
            const today = AppModel.today
            verify(!before.pick(shifted(today, -1)))
            verify(before.pick(shifted(today, 3)))
            compare(state.before, shifted(today, 3))
            state.chooseWay(ThingFormState.LastOn)
            const lastOn = child("lastOnField")
            verify(!lastOn.pick(shifted(today, 1)))
            verify(lastOn.pick(shifted(today, -10)))
            compare(state.lastOn, shifted(today, -10))
        }
    }
}
