import QtQuick
import QtQuick.Controls
import QtTest
import Sorrelby

// The add sheet over the demonstration book, without an assistant (the program has
// none on Linux): Return in the field, a typed own thing, a tile, and back to the list.
Item {
    id: root
    width: 760
    height: 900

    Component {
        id: sheetView
        AddSheet {}
    }

    TestCase {
        name: "AddSheet"
        when: windowShown
        // A ceiling for a broken run on a busy machine, not the time a wait should take.
        readonly property int patience: 15000

        property var addSheet: null
        property var sheet: null

        function init() {
            failOnWarning(/.*/)
            addSheet = AddSheets.make(false)
            verify(addSheet !== null)
            sheet = createTemporaryObject(sheetView, root, {addSheet: addSheet})
            verify(sheet !== null)
            sheet.open()
            tryCompare(sheet, "opened", true, patience)
        }

        function cleanup() {
            sheet = null
            addSheet = null
        }

        function child(name) {
            const found = findChild(sheet.contentItem, name)
            verify(found !== null, name)
            return found
        }

        function typeText(text) {
            for (let i = 0; i < text.length; ++i)
                keyClick(text[i])
        }

        function test_returnInABlankFieldDoesNothing() {
            const field = child("queryField")
            tryCompare(field, "activeFocus", true, patience)
            typeText("  ")
            keyClick(Qt.Key_Return)
            compare(addSheet.form, null)
            verify(sheet.opened)
        }

        function test_typedTextAndReturnOpenTheOwnThingForm() {
            tryCompare(child("queryField"), "activeFocus", true, patience)
            typeText("dentiste")
            compare(child("addButton").text, Texts.message("add.addTyped", ["dentiste"]))
            keyClick(Qt.Key_Return)
            verify(addSheet.form !== null)
            compare(addSheet.form.title, "dentiste")
            compare(addSheet.form.headingText, Texts.plain("add.newTitle"))
            tryCompare(sheet, "shownForm", addSheet.form, patience)
            verify(!child("addPicker").visible)
        }

        // Tab walks from the field to the tiles: the tile with the keyboard shows the accent
        // ring and the list scrolls to keep it in view (the walk went on below the list's
        // edge, and nothing showed which tile had the keyboard); Return chooses it.
        function test_theKeyboardWalksTheTilesInView() {
            tryCompare(child("queryField"), "activeFocus", true, patience)
            const list = child("suggestionList")
            const isTile = (item) => item !== null && String(item.objectName).startsWith("tile-")
            let steps = 0
            while (!isTile(root.Window.activeFocusItem) && steps++ < 20)
                keyClick(Qt.Key_Tab)
            verify(isTile(root.Window.activeFocusItem), "Tab never reached a tile")
            let walked = 0
            for (let tile = root.Window.activeFocusItem; isTile(tile) && walked < 80;
                 tile = root.Window.activeFocusItem, ++walked) {
                compare(tile.contentItem.border.width, 2, tile.objectName)
                const inList = tile.mapToItem(list, 0, 0)
                verify(inList.y >= -0.5 && inList.y + tile.height <= list.height + 0.5,
                       tile.objectName + " out of view at " + inList.y)
                const inWindow = tile.mapToItem(null, 0, 0)
                verify(inWindow.y >= 0 && inWindow.y + tile.height <= root.height, tile.objectName)
                keyClick(Qt.Key_Tab)
            }
            verify(walked > 10)
            keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
            const last = root.Window.activeFocusItem
            verify(isTile(last))
            keyClick(Qt.Key_Return)
            verify(addSheet.form !== null)
            compare(addSheet.form.headingText, last.text)
        }

        // Tab leaves the note for the next stop and Shift+Tab comes back, typing no tab
        // character: the note held the keyboard, each Tab adding a tab to it.
        function test_tabLeavesTheNote() {
            addSheet.choose("dentist")
            tryCompare(sheet, "shownForm", addSheet.form, patience)
            let note = null
            tryVerify(() => { note = findChild(sheet.contentItem, "noteEditor"); return note !== null && note.visible }, patience)
            // The form gives its first field the keyboard once it is drawn.
            waitForRendering(sheet.contentItem)
            note.forceActiveFocus(Qt.TabFocusReason)
            const before = note.text
            keyClick(Qt.Key_Tab)
            verify(!note.activeFocus)
            compare(note.text, before)
            keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
            verify(note.activeFocus)
            keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
            verify(!note.activeFocus)
            compare(note.text, before)
        }

        function test_aTileOpensItsSuggestionAndBackKeepsTheList() {
            addSheet.query = "dent"
            mouseClick(child("chip-health"))
            const tile = child("tile-dentist")
            mouseClick(tile)
            verify(addSheet.form !== null)
            compare(addSheet.form.headingText, tile.text)
            tryCompare(sheet, "shownForm", addSheet.form, patience)
            mouseClick(child("backButton"))
            compare(addSheet.form, null)
            compare(child("queryField").text, "dent")
            verify(child("chip-health").isSelected)
            verify(!child("chip-all").isSelected)
        }
    }
}
