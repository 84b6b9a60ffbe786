import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtTest
import Sorrelby

// The settings view's strip follows the model's tab both ways: a request to open the
// backup tab while General is shown switches the strip, and choosing a tab writes it.
// The profile tab saves a typed postal code when its field loses the focus and when
// another tab is chosen, never while typing. A tab whose content is taller than the tab
// shows its scroll bar.
Item {
    width: 560
    height: 720

    SettingsView {
        id: view
        anchors.fill: parent
    }

    // A tab of 200 points over content of `contentTall`, with its 20 points of margin.
    Component {
        id: shortForm
        SettingsForm {
            property real contentTall: 0
            preferredHeight: 200
            width: implicitWidth
            height: implicitHeight
            Item { Layout.preferredHeight: contentTall }
        }
    }

    // Follows the saved postal code: it never has the focus.
    ProfileSettings {
        id: saved
        model: AppModel
    }

    TestCase {
        name: "Settings"
        when: windowShown
        // A ceiling for a broken run on a busy machine, not the time a wait should take.
        readonly property int patience: 15000

        function init() {
            failOnWarning(/.*/)
            SettingsNavigation.tab = SettingsNavigation.General
            SettingsNavigation.isRequested = false
        }

        function strip() { return findChild(view, "strip") }

        function test_openingAtATabSwitchesTheStrip() {
            compare(strip().currentItem.objectName, "tab.general")
            SettingsLayout.openSettings(SettingsNavigation, SettingsNavigation.Backup)
            compare(SettingsNavigation.tab, SettingsNavigation.Backup)
            compare(SettingsNavigation.isRequested, true)
            compare(strip().currentItem.objectName, "tab.backup")
        }

        function test_choosingATabWritesTheNavigation() {
            const agenda = findChild(view, "tab.agenda")
            mouseClick(agenda)
            compare(SettingsNavigation.tab, SettingsNavigation.Agenda)
            compare(strip().currentItem.objectName, "tab.agenda")
            const reminders = findChild(view, "tab.reminders")
            mouseClick(reminders)
            compare(SettingsNavigation.tab, SettingsNavigation.Reminders)
        }

        function descendants(item, test) {
            const found = []
            const walk = (at) => {
                if (test(at))
                    found.push(at)
                for (let i = 0; i < at.children.length; ++i)
                    walk(at.children[i])
            }
            walk(item)
            return found
        }

        // Shown, not only there: its handle drawn without a hover or a scroll first.
        function shownScrollBars(item) {
            return descendants(item, (at) => at.orientation === Qt.Vertical && at.policy !== undefined && at.visible
                                             && at.contentItem !== null && at.contentItem.opacity > 0.5)
        }

        function test_aFormTallerThanItsTabShowsItsScrollBar() {
            const cases = [{content: 400, scrolls: true}, {content: 60, scrolls: false}]
            for (const each of cases) {
                const form = createTemporaryObject(shortForm, view, {contentTall: each.content})
                verify(form !== null)
                tryVerify(() => form.contentHeight > each.content, patience)
                if (each.scrolls)
                    tryVerify(() => shownScrollBars(form).length === 1, patience, "no scroll bar over the taller content")
                else
                    compare(shownScrollBars(form).length, 0)
            }
        }

        function typeText(text) {
            for (let i = 0; i < text.length; ++i)
                keyClick(text[i])
        }

        function test_postalCodeSavedOnFocusLossAndTabChange() {
            SettingsNavigation.tab = SettingsNavigation.Profile
            let field = null
            tryVerify(function() { field = findChild(view, "postalCode"); return field !== null }, patience)
            const before = saved.postalCode
            mouseClick(field)
            tryCompare(field, "activeFocus", true, patience)
            typeText("69003")
            compare(field.text, before + "69003")
            compare(saved.postalCode, before)
            mouseClick(findChild(view, "birthYear"))
            tryCompare(field, "activeFocus", false, patience)
            compare(saved.postalCode, before + "69003")

            mouseClick(field)
            tryCompare(field, "activeFocus", true, patience)
            keyClick(Qt.Key_End)
            for (let i = 0; i < 10; ++i)
                keyClick(Qt.Key_Backspace)
            typeText("75011")
            compare(saved.postalCode, before + "69003")
            SettingsNavigation.tab = SettingsNavigation.General
            compare(saved.postalCode, "75011")
        }
    }
}
