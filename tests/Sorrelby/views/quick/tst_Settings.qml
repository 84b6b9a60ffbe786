import QtQuick
import QtQuick.Controls
import QtTest
import Sorrelby

// The settings view's strip follows the model's tab both ways: a request to open the
// backup tab while General is shown switches the strip, and choosing a tab writes it.
Item {
    width: 560
    height: 720

    SettingsView {
        id: view
        anchors.fill: parent
    }

    TestCase {
        name: "Settings"
        when: windowShown

        function init() {
            failOnWarning(/.*/)
            AppModel.settingsTab = "general"
            AppModel.isSettingsRequested = false
        }

        function strip() { return findChild(view, "strip") }

        function test_openingAtATabSwitchesTheStrip() {
            compare(strip().currentItem.objectName, "tab.general")
            SettingsLayout.openSettings(AppModel, "backup")
            compare(AppModel.settingsTab, "backup")
            compare(AppModel.isSettingsRequested, true)
            compare(strip().currentItem.objectName, "tab.backup")
        }

        function test_choosingATabWritesTheModel() {
            const agenda = findChild(view, "tab.agenda")
            mouseClick(agenda)
            compare(AppModel.settingsTab, "agenda")
            compare(strip().currentItem.objectName, "tab.agenda")
            const reminders = findChild(view, "tab.reminders")
            mouseClick(reminders)
            compare(AppModel.settingsTab, "reminders")
        }
    }
}
