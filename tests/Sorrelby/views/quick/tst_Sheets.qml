import QtQuick
import QtQuick.Controls
import QtTest
import Sorrelby

// Keys in alerts and sheets: Return presses the default button, Escape the cancel
// button; a sheet whose content has no cancel button does nothing on Escape; a closed
// sheet gives the keyboard back to the item that had it.
Item {
    width: 800
    height: 600

    Alert {
        id: alert
        title: "Supprimer « Dentiste » ?"
        message: "Cette chose et son historique seront supprimés."
        buttons: [
            { text: "Annuler", role: "cancel" },
            { text: "Supprimer", role: "destructive" },
            { text: "Garder", role: "default" }
        ]
    }

    SignalSpy { id: answers; target: alert; signalName: "answered" }

    SheetFrame {
        id: sheet
        Column {
            anchors.fill: parent
            TextField { id: typed; focus: true; width: 200 }
            ActionButton { id: save; text: "Enregistrer"; answerRole: "default" }
        }
    }

    SignalSpy { id: saves; target: save; signalName: "clicked" }

    Button { id: opener; text: "Ajouter"; y: 560 }
    Row {
        y: 520
        ActionButton { id: idleDefault; text: "Créer le lien"; answerRole: "default"; enabled: false }
        StyledButton { id: idleHighlighted; text: "Activer la sauvegarde…"; highlighted: true; enabled: false }
    }
    SheetFrame {
        id: cancellable
        Column {
            anchors.fill: parent
            TextField { focus: true; width: 200 }
            ActionButton { text: "Annuler"; answerRole: "cancel"; onClicked: cancellable.close() }
        }
    }

    TestCase {
        name: "Sheets"
        when: windowShown
        // A ceiling for a broken run on a busy machine, not the time a wait should take.
        readonly property int patience: 15000

        function init() {
            failOnWarning(/.*/)
            answers.clear()
            saves.clear()
        }

        function cleanup() {
            alert.close()
            sheet.close()
            cancellable.close()
        }

        function openAlert() {
            alert.open()
            tryCompare(alert, "opened", true, patience)
        }

        function test_returnPressesTheDefault() {
            openAlert()
            keyClick(Qt.Key_Return)
            compare(answers.count, 1)
            compare(answers.signalArguments[0][0], 2)
            tryCompare(alert, "visible", false, patience)
        }

        function test_escapePressesTheCancel() {
            openAlert()
            keyClick(Qt.Key_Escape)
            compare(answers.count, 1)
            compare(answers.signalArguments[0][0], 0)
            tryCompare(alert, "visible", false, patience)
        }

        // The keyboard goes back where it was, its ring showing: Escape left it nowhere,
        // and the next Tab began again at the window's first item.
        function test_closingGivesTheKeyboardBack() {
            opener.forceActiveFocus(Qt.TabFocusReason)
            cancellable.open()
            tryCompare(cancellable, "opened", true, patience)
            verify(!opener.activeFocus)
            keyClick(Qt.Key_Escape)
            tryCompare(cancellable, "visible", false, patience)
            verify(opener.activeFocus)
            verify(opener.visualFocus)
        }

        // A disabled default button is drawn as a plain one: the accent, even faded,
        // reads as a button that can be pressed on a dark window.
        function test_aDisabledDefaultButtonLosesTheAccent() {
            for (const button of [idleDefault, idleHighlighted]) {
                verify(!Qt.colorEqual(button.background.color, Theme.accentFill), button.text)
                verify(Qt.colorEqual(button.background.color, Theme.controlBackground), button.text)
                button.enabled = true
                verify(Qt.colorEqual(button.background.color, Theme.accentFill), button.text)
                button.enabled = false
            }
            verify(!Qt.colorEqual(idleDefault.contentItem.color, Theme.onAccentFill))
            verify(!Qt.colorEqual(idleHighlighted.palette.buttonText, Theme.onAccentFill))
        }

        function test_escapeWithoutACancelButtonChangesNothing() {
            sheet.open()
            tryCompare(sheet, "opened", true, patience)
            typed.forceActiveFocus()
            keyClick(Qt.Key_D)
            keyClick(Qt.Key_R)
            compare(typed.text, "dr")
            keyClick(Qt.Key_Escape)
            wait(0)
            verify(sheet.opened)
            compare(typed.text, "dr")
            compare(saves.count, 0)
            keyClick(Qt.Key_Return)
            compare(saves.count, 1)
        }
    }
}
