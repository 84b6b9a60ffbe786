import QtQuick
import QtQuick.Controls
import QtTest
import Sorrelby

// The backup wizard's keys: Return in the password field signs in (the request
// starts and the wizard turns busy), Escape closes it and empties the password.
Item {
    width: 800
    height: 700

    // One wizard per test: a request started in one is never answered here.
    BackupWizard { id: escaping }
    BackupWizard { id: returning }

    SignalSpy { id: dismissals; target: escaping; signalName: "dismissed" }

    TestCase {
        name: "BackupWizard"
        when: windowShown
        // A ceiling for a broken run on a busy machine, not the time a wait should take.
        readonly property int patience: 15000

        function init() {
            failOnWarning(/.*/)
            dismissals.clear()
        }

        function field(wizard, name) {
            return findChild(wizard.contentItem, name)
        }

        function openWizard(wizard) {
            wizard.presented = true
            tryCompare(wizard, "opened", true, patience)
        }

        function test_escapeClosesAndEmptiesThePassword() {
            const wizard = escaping
            openWizard(wizard)
            field(wizard, "loginPassword").forceActiveFocus()
            keyClick(Qt.Key_S)
            keyClick(Qt.Key_E)
            compare(wizard.state.password, "se")
            keyClick(Qt.Key_Escape)
            tryCompare(wizard, "visible", false, patience)
            compare(dismissals.count, 1)
            compare(wizard.state.password, "")
        }

        function test_returnInThePasswordFieldSignsIn() {
            const wizard = returning
            openWizard(wizard)
            field(wizard, "loginEmail").forceActiveFocus()
            for (const c of "ann@example.com")
                keyClick(c)
            compare(wizard.state.email, "ann@example.com")
            field(wizard, "loginPassword").forceActiveFocus()
            keyClick(Qt.Key_H)
            keyClick(Qt.Key_Return)
            // The request is under way: the whole wizard waits for it.
            compare(wizard.state.isBusy, true)
            compare(field(wizard, "busy").visible, true)
        }
    }
}
