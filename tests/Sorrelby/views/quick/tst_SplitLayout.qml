import QtQuick
import QtQuick.Controls
import QtTest
import Sorrelby

// The frame over the model on fakes: the sidebar chooses the screen (click, arrows),
// the sync notice row takes no click, the tool bar's add button follows the screen and
// asks for the add sheet, the settings button asks for the settings, and a change of
// screen builds its view afresh.
Item {
    id: host
    width: 1000
    height: 700

    SplitLayout {
        id: layout
        anchors.fill: parent
    }

    TestCase {
        name: "SplitLayout"
        when: windowShown
        // A ceiling for a broken run on a busy machine, not the time a wait should take.
        readonly property int patience: 15000

        function init() {
            failOnWarning(/.*/)
            AppModel.screen = UiState.Agenda
            AppModel.isAdding = false
            SettingsNavigation.isRequested = false
        }

        function child(name) {
            const found = findChild(layout, name)
            verify(found !== null, name)
            return found
        }

        function test_aClickOnARowChoosesItsScreen() {
            const row = child("sidebarRow_news")
            mouseClick(row)
            compare(AppModel.screen, UiState.News)
            compare(child("sidebarList").currentIndex, 3)
        }

        function test_theArrowsChooseTheNextScreenAndStopAtTheEnds() {
            const list = child("sidebarList")
            list.forceActiveFocus()
            keyClick(Qt.Key_Down)
            compare(AppModel.screen, UiState.Todo)
            keyClick(Qt.Key_Up)
            keyClick(Qt.Key_Up)
            compare(AppModel.screen, UiState.Agenda)
            AppModel.screen = UiState.News
            keyClick(Qt.Key_Down)
            compare(AppModel.screen, UiState.News)
        }

        function test_theSyncNoticeRowTakesNoClick() {
            AppModel.screen = UiState.Contacts
            const row = child("syncNoticeRow")
            mouseClick(row, row.width / 2, Math.max(1, row.height / 2))
            compare(AppModel.screen, UiState.Contacts)
        }

        function test_theAddButtonLeavesOnContactsAndAsksForTheAddSheet() {
            const slot = child("addButtonSlot")
            verify(slot.item !== null)
            AppModel.screen = UiState.Contacts
            compare(slot.item, null)
            AppModel.screen = UiState.Todo
            verify(slot.item !== null)
            mouseClick(child("addButton"))
            compare(AppModel.isAdding, true)
        }

        function test_theMenusNewThingAsksForTheAddSheet() {
            mouseClick(child("addMenuButton"))
            const menu = child("addMenu")
            tryCompare(menu, "opened", true, patience)
            const item = child("newTrackerItem")
            mouseClick(item)
            compare(AppModel.isAdding, true)
            tryCompare(menu, "visible", false, patience)
        }

        function test_theSettingsButtonAsksForTheSettings() {
            mouseClick(child("settingsButton"))
            compare(SettingsNavigation.isRequested, true)
            // Asked again while still asked: it stays asked.
            mouseClick(child("settingsButton"))
            compare(SettingsNavigation.isRequested, true)
        }

        function test_aChangeOfScreenBuildsANewView() {
            const screens = child("screenView")
            compare(screens.view.objectName, "agendaScreen")
            // A mark on the view on show: the agenda made again does not carry it.
            screens.view.objectName = "seen"
            AppModel.screen = UiState.Todo
            compare(screens.view.objectName, "todoScreen")
            AppModel.screen = UiState.Agenda
            compare(screens.view.objectName, "agendaScreen")
        }
    }
}
